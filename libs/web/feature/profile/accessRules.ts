// Who may see a screen. Each screen calls one rule while rendering; a visitor who may not is sent on
// (the route is replaced, so "back" does not return to the refused screen).
import { useEffect } from 'react';
import { useIsAuthenticated, useUserId } from '@quorvanta/feature/profile';
import { useRouter } from '@quorvanta/web-hooks';

function useAllowedOr(allowed: boolean, otherwise: string): boolean {
  const router = useRouter();
  useEffect(() => {
    if (!allowed) router.replace(otherwise);
  }, [allowed, otherwise, router]);
  return allowed;
}

/** Signed in with an account (not an anonymous one); else to "/willkommen". */
export const useAuthenticatedRequired = () => useAllowedOr(useIsAuthenticated(), '/willkommen');

/** Not signed in with an account; else to "/". */
export const useNotAuthenticatedRequired = () => useAllowedOr(!useIsAuthenticated(), '/');

/** Any user, an anonymous one too; else to "/willkommen". */
export const useUserRequired = () => useAllowedOr(Boolean(useUserId()), '/willkommen');
