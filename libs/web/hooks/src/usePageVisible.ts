import { useEffect, useRef } from 'react';

/** Calls `onVisible` whenever the page becomes visible again. */
export function usePageVisible(onVisible: () => void): void {
  const handler = useRef(onVisible);
  handler.current = onVisible;
  useEffect(() => {
    const listener = () => {
      if (document.visibilityState === 'visible') handler.current();
    };
    document.addEventListener('visibilitychange', listener);
    return () => document.removeEventListener('visibilitychange', listener);
  }, []);
}
