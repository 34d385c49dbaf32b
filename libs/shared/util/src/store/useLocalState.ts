import { useCallback, useEffect, useRef, useState } from 'react';
import { getStorage } from '../injections/storage';

/**
 * Screen state kept in storage under `key`: starts with the default, takes the stored value once it has
 * loaded, and stores every change (the empty text removes the key).
 */
export function useLocalState(key: string, fallback: string): [string, (value: string) => void] {
  const [value, setValue] = useState(fallback);
  // A change made before the stored value arrived wins over it.
  const changed = useRef(false);

  useEffect(() => {
    let current = true;
    getStorage()
      .getItem(key)
      .then((stored) => {
        if (current && !changed.current && stored !== null) setValue(stored);
      });
    return () => {
      current = false;
      changed.current = false;
    };
  }, [key]);

  const change = useCallback(
    (next: string) => {
      changed.current = true;
      setValue(next);
      void (next === '' ? getStorage().removeItem(key) : getStorage().setItem(key, next));
    },
    [key],
  );
  return [value, change];
}
