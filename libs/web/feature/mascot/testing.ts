// For tests under jsdom, which has no media queries: the mascot asks for the system's motion preference.
export function stubMotionPreference(reduced = false) {
  window.matchMedia = (query: string) =>
    ({
      matches: reduced && query.includes('prefers-reduced-motion'),
      addEventListener: () => {},
      removeEventListener: () => {},
    }) as unknown as MediaQueryList;
}
