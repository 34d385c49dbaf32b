import { useCallback, useEffect, useState } from 'react';
import { getStorage } from '../injections/storage';
import type { StorageType, WebStorageType } from './storageType';

export interface StorageSelection {
  /** One key: prefix + name. */
  name?: string;
  /** Without a name: every key that contains the prefix. */
  prefix?: string;
}

export type StoredValues = Record<string, string>;

function canListKeys(storage: StorageType): storage is WebStorageType {
  return typeof (storage as Partial<WebStorageType>).getAllKeys === 'function';
}

/**
 * Loads the selected keys and returns their values without the prefix. With a time-out every value is a
 * time stamp in milliseconds; stamps that are missing, zero or older than the time-out are deleted and skipped.
 */
export async function loadStoredValues(
  storage: StorageType,
  { name, prefix = '' }: StorageSelection,
  timeoutMs?: number,
  now: number = Date.now(),
): Promise<StoredValues> {
  if (!name && !prefix) throw new Error('name or prefix must be set');
  let keys: string[];
  if (name) keys = [prefix + name];
  else if (canListKeys(storage)) keys = (await storage.getAllKeys()).filter((key) => key.includes(prefix));
  else throw new Error('loading keys by prefix needs a storage that can list its keys');

  const stored = await storage.getItems(keys);
  const values: StoredValues = {};
  for (const key of keys) {
    const value = stored[key];
    if (timeoutMs !== undefined && value !== null) {
      const stamp = Number(value);
      if (!stamp || now - stamp > timeoutMs) {
        await storage.removeItem(key);
        continue;
      }
    }
    if (value !== null) values[key.startsWith(prefix) ? key.slice(prefix.length) : key] = value;
  }
  return values;
}

export function useStorage(
  selection: StorageSelection,
  timeoutMs?: number,
): [StoredValues, (key: string, value: string) => Promise<void>] {
  const { name, prefix = '' } = selection;
  if (!name && !prefix) throw new Error('name or prefix must be set');
  const [values, setValues] = useState<StoredValues>({});

  useEffect(() => {
    let current = true;
    loadStoredValues(getStorage(), { name, prefix }, timeoutMs).then(
      (loaded) => current && setValues(loaded),
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [name, prefix, timeoutMs]);

  const store = useCallback(
    async (key: string, value: string) => {
      await getStorage().setItem(prefix + key, value);
      setValues((previous) => ({ ...previous, [key]: value }));
    },
    [prefix],
  );
  return [values, store];
}

/** A time-stamp entry: the setter stores the current time. */
export function useStorageTimeoutValue(name: string, timeoutMs: number, prefix = '') {
  const [values, store] = useStorage({ name, prefix }, timeoutMs);
  const stamp = useCallback(() => store(name, String(Date.now())), [store, name]);
  return [values[name], stamp] as const;
}

/** Time-stamp entries under a prefix: the setter stores the current time for a key. */
export function useStorageTimeoutValues(prefix: string, timeoutMs: number) {
  const [values, store] = useStorage({ prefix }, timeoutMs);
  const stamp = useCallback((key: string) => store(key, String(Date.now())), [store]);
  return [values, stamp] as const;
}
