// Where links come from: the desktop shell's "scheme-request-received", or in the browser the address
// the page was opened with. Links reach `onLink` as a path with its query ("/i/ABC?x=1").
import { useEffect, useRef } from 'react';
import { useAppReady } from '@quorvanta/feature/ui';
import { onShellLink } from '@quorvanta/web-util/desktop';
import { useRouter } from '@quorvanta/web-hooks';

/** The shell rewrites the registered scheme into this one; the rest of the link is the path. */
export const SHELL_LINK_PREFIX = 'com.quorvanta.mac:/';

export const UNRESOLVED_LINK_PARAM = 'unresolvedLink';

/** The path and query of a link in the web address or an app scheme ("com.quorvanta://i/ABC" -> "/i/ABC"). */
export function pathAndQuery(link: string): string {
  const scheme = /^([a-z][\w.+-]*):\/\//i.exec(link);
  if (!scheme) return link;
  const rest = link.slice(scheme[0].length);
  if (!/^https?$/i.test(scheme[1])) return `/${rest}`;
  const pathAt = rest.search(/[/?]/);
  if (pathAt < 0) return '';
  const path = rest.slice(pathAt);
  return path.startsWith('?') ? `/${path}` : path;
}

/** A shell link without its prefix; the first occurrence only. */
export const stripShellPrefix = (link: string): string => link.replace(SHELL_LINK_PREFIX, '');

let pageLinkTaken = false;

/** Calls `onLink` with each link once the app is ready: every shell link in the desktop build, the page's own link once per page load in the browser. */
export function useDeeplink(desktop: boolean, onLink: (link: string) => void): void {
  const appReady = useAppReady();
  const router = useRouter();
  const latest = useRef(onLink);
  latest.current = onLink;

  useEffect(() => {
    if (!appReady || !desktop) return;
    return onShellLink((link) => latest.current(stripShellPrefix(link)));
  }, [appReady, desktop]);

  useEffect(() => {
    if (!appReady || desktop || pageLinkTaken) return;
    pageLinkTaken = true;
    const unresolved = router.query.get(UNRESOLVED_LINK_PARAM);
    if (unresolved === null) {
      latest.current(`${router.pathname}${router.search}`);
      return;
    }
    // Kept across the sign-in reload of another window; the address loses it again.
    const rest = new URLSearchParams(router.search);
    rest.delete(UNRESOLVED_LINK_PARAM);
    router.replace(rest.size ? `${router.pathname}?${rest.toString()}` : router.pathname);
    latest.current(pathAndQuery(unresolved));
    // Once per page load, whatever changes afterwards.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [appReady, desktop]);
}

/** Forgets that the page's own link was taken (tests only). */
export function resetPageLinkForTest(): void {
  pageLinkTaken = false;
}
