import { useSyncExternalStore } from 'react';
import { mediaFrom, type Breakpoint } from '@quorvanta/design-tokens';

export function useMediaQuery(query: string): boolean {
  return useSyncExternalStore(
    (onChange) => {
      const list = window.matchMedia(query);
      list.addEventListener('change', onChange);
      return () => list.removeEventListener('change', onChange);
    },
    () => window.matchMedia(query).matches,
    () => false,
  );
}

/** True from the breakpoint's width up ("tablet": the navigation bar shows, "desktop": wide layouts). */
export const useBreakpoint = (breakpoint: Breakpoint): boolean => useMediaQuery(mediaFrom(breakpoint));
