// Synchronous access to the page's persistent storage for screens. Writes made here also notify
// subscribers in this window (the platform's own "storage" event reaches only the other windows).
import { keysOf, type StorageArea } from './webStorage';

type Listener = (value: string | null) => void;

function area(): StorageArea | undefined {
  try {
    return window.localStorage;
  } catch {
    return undefined;
  }
}

function read(key: string): string | null {
  try {
    return area()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

function notify(key: string | null, oldValue: string | null, newValue: string | null): void {
  const storageArea = area();
  if (!storageArea) return;
  window.dispatchEvent(new StorageEvent('storage', { key, oldValue, newValue, storageArea: storageArea as Storage }));
}

function write(key: string, value: string | null): void {
  const oldValue = read(key);
  try {
    if (value === null) area()?.removeItem(key);
    else area()?.setItem(key, value);
  } catch {
    return;
  }
  notify(key, oldValue, value);
}

export const syncStorage = {
  getItem: read,
  getItems<K extends string>(keys: readonly K[]): Record<K, string | null> {
    return Object.fromEntries(keys.map((key) => [key, read(key)])) as Record<K, string | null>;
  },
  setItem: (key: string, value: string) => write(key, value),
  setItems(values: Record<string, string>): void {
    for (const [key, value] of Object.entries(values)) write(key, value);
  },
  multiGet: (keys: readonly string[]): [string, string | null][] => keys.map((key) => [key, read(key)]),
  multiSet(pairs: readonly (readonly [string, string])[]): void {
    for (const [key, value] of pairs) write(key, value);
  },
  removeItem: (key: string) => write(key, null),
  clear(): void {
    try {
      area()?.clear();
    } catch {
      return;
    }
    notify(null, null, null);
  },
  getAllKeys: (): string[] => {
    const storageArea = area();
    return storageArea ? keysOf(storageArea) : [];
  },
  /** Calls back on changes of this key in persistent storage, from this window or another one. */
  subscribe(key: string, callback: Listener): () => void {
    const listener = (event: StorageEvent) => {
      if (event.storageArea !== area()) return;
      // A cleared storage (key null) changes every key.
      if (event.key === key) callback(event.newValue);
      else if (event.key === null) callback(read(key));
    };
    window.addEventListener('storage', listener);
    return () => window.removeEventListener('storage', listener);
  },
};
