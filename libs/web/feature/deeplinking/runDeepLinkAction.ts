// What a deep-link action does once its dependencies hold.
import { events, getLoggingProvider, getState, getTranslation } from '@quorvanta/util';
import { getIsAuthenticated } from '@quorvanta/feature/profile';
import {
  changeEnv,
  FEATURE_FLAG_NAMES,
  setFeatureFlag,
  triggerDebug,
  triggerDevMenu,
  type FeatureFlagName,
} from '@quorvanta/feature/ui';
import { yearsSelectors, type YearsRoot } from '@quorvanta/feature/years';
import { flowPath, reachablePage } from '@quorvanta/feature/submission';
import type { DeepLinkAction } from '@quorvanta/feature/deeplinking';
import { getRoute, openExternalLink, toast, type TypedRoute } from '@quorvanta/web-util';

/** Other navigation (the page the link opened on) settles first. */
export const OPEN_YEAR_DELAY_MS = 1000;

export interface DeepLinkContext {
  replace(route: string): void;
  /** A production build does not follow links that would move the user to another back end. */
  production: boolean;
}

const go = (context: DeepLinkContext, route: TypedRoute) => context.replace(getRoute(route));

/** "_name" says how to read "name": "number" as a decimal number, "string" or nothing as text. */
export function transferredValues(payload: Record<string, string>): Record<string, unknown> {
  const values: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(payload)) {
    if (key.startsWith('_')) continue;
    const type = payload[`_${key}`];
    values[key] = type === 'number' ? Number(value.replace(',', '.')) : value;
  }
  return values;
}

async function openYear(context: DeepLinkContext, year: string | undefined, task: string | undefined) {
  const state = () => getState<YearsRoot>();
  const given = year ?? yearsSelectors.getActiveYearId(state());
  if (!given) return;
  const yearId = yearsSelectors.getMappedYearId(state(), given);
  const found = yearsSelectors.getYear(state(), yearId);
  if (!found) return;
  await new Promise((resolve) => setTimeout(resolve, OPEN_YEAR_DELAY_MS));
  const param = yearsSelectors.getYearParam(state(), yearId);
  const delivered = yearsSelectors.getWasDeliveredBefore(state(), yearId);
  if (task && !delivered && !found.legacy) {
    go(context, { pattern: '/jahr/[yearId]/abschnitt/[taskId]', params: { yearId: param, taskId: task } });
  } else {
    // Until the dashboard exists a delivered year opens on its own page.
    context.replace(flowPath(reachablePage(delivered ? 'dashboard' : 'year'), Boolean(found.legacy), param));
  }
}

/** Confirmation links go to their page (always the German one) with their code. */
const CONFIRMATION_ROUTES = {
  accountDeleteConfirmed: '/account/delete/confirm/de',
  oldEmailConfirmed: '/email/change/confirm/de',
  emailChangeConfirmed: '/email/confirm/de',
  passwordDeleteConfirmed: '/password/delete/confirm/de',
} as const;

const SCREEN_ROUTES = {
  changeEmail: '/profil/email',
  changePassword: '/profil/passwort',
  support: '/support',
  referral: '/freunde-werben-freunde',
} as const;

const isFeatureFlag = (name: string | undefined): name is FeatureFlagName =>
  (FEATURE_FLAG_NAMES as readonly (string | undefined)[]).includes(name);

export async function runDeepLinkAction(action: DeepLinkAction, context: DeepLinkContext): Promise<void> {
  const { payload } = action;
  switch (action.action) {
    case 'openWebFeature':
      if (payload.url) await openExternalLink(payload.url);
      return;
    case 'transferValues':
      await events.emit('transferValues', transferredValues(payload));
      return;
    case 'activateDebugMode':
    case 'deactivateDebugMode':
      await triggerDebug(action.action === 'activateDebugMode');
      return go(context, '/');
    case 'changeEnvironment':
      if (context.production) {
        getLoggingProvider().logMessage('Deep link to another environment ignored in a production build', {
          type: 'warning',
        });
        return;
      }
      await changeEnv(payload.name ?? '');
      return go(context, '/');
    case 'activateFeature':
    case 'deactivateFeature':
      if (isFeatureFlag(payload.feature)) await setFeatureFlag(payload.feature, action.action === 'activateFeature');
      return go(context, '/');
    case 'activateDevMenu':
    case 'deactivateDevMenu':
      await triggerDevMenu(action.action === 'activateDevMenu');
      return go(context, '/');
    case 'taxYear':
      return openYear(context, payload.year, undefined);
    case 'task':
      return openYear(context, payload.year, payload.task);
    case 'loginConfirmed':
      if (getIsAuthenticated()) {
        toast.info(getTranslation().deepLinkingModule.alreadyLoggedIn());
        return go(context, '/');
      }
      return go(context, {
        pattern: '/login/confirm/de',
        query: { code: payload.code, email: payload.email },
      });
    case 'accountConfirmed':
      return go(context, { pattern: '/account/confirm', query: { name: payload.name } });
    case 'accountDeleteConfirmed':
    case 'oldEmailConfirmed':
    case 'emailChangeConfirmed':
    case 'passwordDeleteConfirmed':
      return go(context, { pattern: CONFIRMATION_ROUTES[action.action], query: { code: payload.code } });
    case 'passwordSetConfirmed':
      return go(context, { pattern: '/password/confirm/de', query: { code: payload.code, set: payload.set } });
    case 'changeEmail':
    case 'changePassword':
    case 'support':
    case 'referral':
      return go(context, SCREEN_ROUTES[action.action]);
    case 'aiCompanion':
      await events.emit('ai.companion.open');
      return;
    default:
      // Coupons and invitations join when the back end redeems them; the others do nothing in this client.
      return;
  }
}
