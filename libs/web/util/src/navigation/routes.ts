// Typed routes: a path, or a route pattern with its parameters ("/jahr/[yearId]" + { yearId }).

type ParamNames<P extends string> = P extends `${string}[${infer Name}]${infer Rest}` ? Name | ParamNames<Rest> : never;

export type RouteParams<P extends string> = { [N in ParamNames<P>]: string | number };

export type TypedRoute<P extends string = string> =
  P | { pattern: P; params?: RouteParams<P>; query?: Record<string, string | number | undefined> };

/** The address of a typed route; parameters and query values are encoded. */
export function getRoute<P extends string>(route: TypedRoute<P>): string {
  if (typeof route === 'string') return route;
  const params = (route.params ?? {}) as Record<string, string | number>;
  const path = route.pattern.replace(/\[(\w+)\]/g, (_, name: string) => {
    if (params[name] === undefined || params[name] === '')
      throw new Error(`Route ${route.pattern} needs the parameter "${name}"`);
    return encodeURIComponent(String(params[name]));
  });
  const query = Object.entries(route.query ?? {}).filter(
    (entry): entry is [string, string | number] => entry[1] !== undefined,
  );
  return query.length ? `${path}?${new URLSearchParams(query.map(([k, v]) => [k, String(v)])).toString()}` : path;
}
