// Storage over a platform key-value area (the page's localStorage by default).
// Single-key operations swallow platform failures (storage disabled or full): reads give null,
// writes and deletions do nothing. The bulk operations let failures through to the caller.
import type { KeyValuePair, WebStorageType } from './storageType';

/** The part of the DOM Storage interface the implementation needs. */
export type StorageArea = Pick<Storage, 'getItem' | 'setItem' | 'removeItem' | 'clear' | 'key' | 'length'>;

function swallow<T>(operation: () => T, fallback: T): T {
  try {
    return operation();
  } catch {
    return fallback;
  }
}

export function keysOf(area: StorageArea): string[] {
  const keys: string[] = [];
  for (let index = 0; index < area.length; index += 1) {
    const key = area.key(index);
    if (key !== null) keys.push(key);
  }
  return keys;
}

export function createWebStorage(area: () => StorageArea = () => window.localStorage): WebStorageType {
  return {
    getItem: async (key) => swallow(() => area().getItem(key), null),
    getItems: async (keys) =>
      Object.fromEntries(keys.map((key) => [key, area().getItem(key)])) as Record<(typeof keys)[number], string | null>,
    setItem: async (key, value) => swallow(() => area().setItem(key, value), undefined),
    setItems: async (values) => {
      for (const [key, value] of Object.entries(values)) area().setItem(key, value);
    },
    removeItem: async (key) => swallow(() => area().removeItem(key), undefined),
    clear: async () => swallow(() => area().clear(), undefined),
    multiGet: async (keys) => keys.map((key): KeyValuePair => [key, swallow(() => area().getItem(key), null)]),
    multiSet: async (pairs) => {
      for (const [key, value] of pairs) swallow(() => area().setItem(key, value), undefined);
    },
    getAllKeys: async () => swallow(() => keysOf(area()), []),
  };
}

/** A storage area that lives only in memory: the default until the application installs web storage. */
export function createMemoryArea(): StorageArea {
  const values = new Map<string, string>();
  return {
    getItem: (key) => values.get(key) ?? null,
    setItem: (key, value) => void values.set(key, String(value)),
    removeItem: (key) => void values.delete(key),
    clear: () => values.clear(),
    key: (index) => [...values.keys()][index] ?? null,
    get length() {
      return values.size;
    },
  };
}
