// One page component per route pattern, each loaded as its own chunk on navigation.
import { lazy, type ComponentType, type LazyExoticComponent } from 'react';
import type { RoutePattern } from '../routeTable';

export const PAGES: Record<RoutePattern, LazyExoticComponent<ComponentType>> = {
  '/': lazy(() => import('./StartPage')),
  '/404': lazy(() => import('./NotFoundPage')),
  '/anmelden': lazy(() => import('./LoginPage')),
  '/willkommen': lazy(() => import('./WelcomePage')),
  '/login/confirm/[lang]': lazy(() => import('./LoginConfirmPage')),
  '/account/confirm': lazy(() => import('./AccountConfirmedPage')),
  '/email/confirm/[lang]': lazy(() => import('./EmailConfirmPage')),
  '/profil': lazy(() => import('./ProfilePage')),
  '/profil/name': lazy(() => import('./ProfilePage')),
  '/profil/email': lazy(() => import('./ProfilePage')),
  '/profil/email-setzen': lazy(() => import('./ProfilePage')),
  '/profil/passwort': lazy(() => import('./ProfilePage')),
  '/profil/passwort-setzen': lazy(() => import('./ProfilePage')),
  '/profil/geraete': lazy(() => import('./ProfilePage')),
  '/profil/benachrichtungen': lazy(() => import('./ProfilePage')),
  '/profil/sprache': lazy(() => import('./ProfilePage')),
  '/profil/account-loeschen': lazy(() => import('./ProfilePage')),
  '/profil/account-loeschen-erfolgreich': lazy(() => import('./ProfilePage')),
  '/profil/pincode': lazy(() => import('./ProfilePage')),
  '/password/confirm/[lang]': lazy(() => import('./PasswordConfirmPage')),
  '/password/delete/confirm/[lang]': lazy(() => import('./PasswordDeleteConfirmPage')),
  '/email/change/confirm/[lang]': lazy(() => import('./EmailChangeConfirmPage')),
  '/account/delete/confirm/[lang]': lazy(() => import('./AccountDeleteConfirmPage')),
  '/steuerjahr': lazy(() => import('./LegacyChatPage')),
  '/steuerjahr/[id]': lazy(() => import('./LegacyChatPage')),
  '/jahr/[yearId]': lazy(() => import('./TaskOverviewPage')),
  '/jahr/[yearId]/abschnitt/[taskId]': lazy(() => import('./TaskChatPage')),
  '/weiterleitung/jahr/[id]': lazy(() => import('./YearRedirectPage')),
};
