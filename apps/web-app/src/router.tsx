// Client-side router: maps the concrete address onto a route pattern and keeps the page
// (and the store) alive across navigation by using the history API.
import { createContext, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { matchRoute, type RouteMatch } from './routeTable';

export interface Location {
  pathname: string;
  search: string;
}

interface RouterValue {
  location: Location;
  match: RouteMatch | undefined;
  push(path: string): void;
  replace(path: string): void;
}

const RouterContext = createContext<RouterValue | undefined>(undefined);

function currentLocation(): Location {
  return { pathname: window.location.pathname, search: window.location.search };
}

export function RouterProvider({ children }: { children: ReactNode }) {
  const [location, setLocation] = useState(currentLocation);
  useEffect(() => {
    const onPop = () => setLocation(currentLocation());
    window.addEventListener('popstate', onPop);
    return () => window.removeEventListener('popstate', onPop);
  }, []);
  const value = useMemo<RouterValue>(() => {
    const go = (method: 'pushState' | 'replaceState') => (path: string) => {
      window.history[method](null, '', path);
      setLocation(currentLocation());
    };
    return { location, match: matchRoute(location.pathname), push: go('pushState'), replace: go('replaceState') };
  }, [location]);
  return <RouterContext.Provider value={value}>{children}</RouterContext.Provider>;
}

export function useRouterState(): RouterValue {
  const value = useContext(RouterContext);
  if (!value) throw new Error('useRouterState must be used inside <RouterProvider>');
  return value;
}
