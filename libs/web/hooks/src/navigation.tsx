// The router as features see it: the application bridges its router into this context
// (apps/web-app/src/App.tsx), so libraries navigate without importing the application.
import { createContext, useContext, useMemo, type ReactNode } from 'react';
import { getRoute, type TypedRoute } from '@quorvanta/web-util';

export interface Navigation {
  pathname: string;
  search: string;
  /** The matched route pattern ("/jahr/[yearId]"), if any. */
  pattern: string | undefined;
  params: Record<string, string>;
  push(path: string): void;
  replace(path: string): void;
}

const NavigationContext = createContext<Navigation | undefined>(undefined);

export function NavigationProvider({ value, children }: { value: Navigation; children: ReactNode }) {
  return <NavigationContext.Provider value={value}>{children}</NavigationContext.Provider>;
}

export interface Router extends Omit<Navigation, 'push' | 'replace'> {
  push<P extends string>(route: TypedRoute<P>): void;
  replace<P extends string>(route: TypedRoute<P>): void;
  query: URLSearchParams;
}

export function useRouter(): Router {
  const navigation = useContext(NavigationContext);
  if (!navigation) throw new Error('useRouter needs the NavigationProvider of the application frame');
  return useMemo(
    () => ({
      ...navigation,
      query: new URLSearchParams(navigation.search),
      push: (route) => navigation.push(getRoute(route)),
      replace: (route) => navigation.replace(getRoute(route)),
    }),
    [navigation],
  );
}
