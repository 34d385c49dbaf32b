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
  '/steuerjahr': lazy(() => import('./LegacyChatPage')),
  '/steuerjahr/[id]': lazy(() => import('./LegacyChatPage')),
  '/jahr/[yearId]': lazy(() => import('./TaskOverviewPage')),
  '/jahr/[yearId]/abschnitt/[taskId]': lazy(() => import('./TaskChatPage')),
  '/weiterleitung/jahr/[id]': lazy(() => import('./YearRedirectPage')),
};
