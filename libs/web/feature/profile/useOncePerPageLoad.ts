// Link pages act once per page load: the page may render and mount several times while the router
// settles, but a mailed code must be used only once.
import { useEffect, useState } from 'react';

const runs = new Map<string, Promise<unknown>>();

/** Starts `task` the first time a page with this key asks (when a task is given) and answers its result. */
export function useOncePerPageLoad<T>(key: string, task: (() => Promise<T>) | undefined): T | undefined {
  const [result, setResult] = useState<T>();
  useEffect(() => {
    if (task && !runs.has(key)) runs.set(key, task());
    let current = true;
    void (runs.get(key) as Promise<T> | undefined)?.then((value) => {
      if (current) setResult(value);
    });
    return () => {
      current = false;
    };
    // The task is taken from the first render that has one.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key, Boolean(task)]);
  return result;
}
