// The web application's routes. The build writes one HTML page per entry (bracketed segments
// kept literally) and the client-side router maps concrete paths onto these patterns.
// Plain data: the build configuration imports this file too.
export const ROUTE_PATTERNS = [
  '/',
  '/404',
  '/steuerjahr',
  '/steuerjahr/[id]',
  '/jahr/[yearId]',
  '/jahr/[yearId]/abschnitt/[taskId]',
  '/jahr/[yearId]/abschluss',
  '/jahr/[yearId]/ueberpruefen',
  '/jahr/[yearId]/vorschau',
  '/steuerjahr/[id]/abschluss',
  '/steuerjahr/[id]/vorschau',
  '/weiterleitung/jahr/[id]',
  '/anmelden',
  '/willkommen',
  '/login/confirm/[lang]',
  '/account/confirm',
  '/email/confirm/[lang]',
  '/profil',
  '/profil/name',
  '/profil/email',
  '/profil/email-setzen',
  '/profil/passwort',
  '/profil/passwort-setzen',
  '/profil/geraete',
  '/profil/benachrichtungen',
  '/profil/sprache',
  '/profil/account-loeschen',
  '/profil/account-loeschen-erfolgreich',
  '/profil/pincode',
  '/password/confirm/[lang]',
  '/password/delete/confirm/[lang]',
  '/email/change/confirm/[lang]',
  '/account/delete/confirm/[lang]',
] as const;

export type RoutePattern = (typeof ROUTE_PATTERNS)[number];

/** "/" -> "index.html", "/jahr/[yearId]" -> "jahr/[yearId].html" */
export function pageFileOf(pattern: string): string {
  return pattern === '/' ? 'index.html' : `${pattern.slice(1)}.html`;
}

export interface RouteMatch {
  pattern: RoutePattern;
  params: Record<string, string>;
}

/** Maps a concrete path onto its pattern; static patterns win over bracketed ones. */
export function matchRoute(pathname: string, patterns: readonly string[] = ROUTE_PATTERNS): RouteMatch | undefined {
  const path = normalisePath(pathname);
  const segments = path === '/' ? [] : path.slice(1).split('/');
  let best: { pattern: string; params: Record<string, string>; dynamic: number } | undefined;
  for (const pattern of patterns) {
    const parts = pattern === '/' ? [] : pattern.slice(1).split('/');
    if (parts.length !== segments.length) continue;
    const params: Record<string, string> = {};
    let dynamic = 0;
    const fits = parts.every((part, i) => {
      const param = /^\[(\w+)\]$/.exec(part);
      if (param) {
        dynamic++;
        params[param[1]] = decodeURIComponent(segments[i]);
        return segments[i] !== '';
      }
      return part === segments[i];
    });
    if (fits && (!best || dynamic < best.dynamic)) best = { pattern, params, dynamic };
  }
  return best && { pattern: best.pattern as RoutePattern, params: best.params };
}

/** Drops a trailing ".html" or "/index.html" and a trailing slash, so page files map too. */
export function normalisePath(pathname: string): string {
  let path = pathname.replace(/\/index\.html$/, '/').replace(/\.html$/, '');
  if (path.length > 1 && path.endsWith('/')) path = path.slice(0, -1);
  return path === '' ? '/' : path;
}
