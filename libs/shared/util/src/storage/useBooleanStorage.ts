import { useCallback, useSyncExternalStore } from 'react';
import { syncStorage } from './syncStorage';
import { UI_FLAG_PREFIX } from './keys';

type Update = boolean | undefined | ((current: boolean) => boolean | undefined);

/** Reads a stored screen flag: "true" is the only true text, nothing stored gives the fallback. */
export function readBooleanFlag(stored: string | null, fallback: boolean): boolean {
  return stored === null ? fallback : stored === 'true';
}

/**
 * A screen flag stored under "client.ui." + name. Every window and component showing it updates together;
 * setting undefined removes it.
 */
export function useBooleanStorage(name: string, fallback: boolean): [boolean, (update: Update) => void] {
  const key = UI_FLAG_PREFIX + name;
  const stored = useSyncExternalStore(
    useCallback((onChange: () => void) => syncStorage.subscribe(key, onChange), [key]),
    () => syncStorage.getItem(key),
  );
  const value = readBooleanFlag(stored, fallback);
  const setValue = useCallback(
    (update: Update) => {
      const next = typeof update === 'function' ? update(readBooleanFlag(syncStorage.getItem(key), fallback)) : update;
      if (next === undefined) syncStorage.removeItem(key);
      else syncStorage.setItem(key, String(next));
    },
    [key, fallback],
  );
  return [value, setValue];
}
