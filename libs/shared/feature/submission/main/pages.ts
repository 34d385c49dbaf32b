// The screens of the review, payment and sending flow by page key: the route of each key for either
// kind of year, and the guards that keep a user out of a step that is not open yet.
import { legacyChatSelectors } from '@quorvanta/sdk';
import { yearsSelectors } from '@quorvanta/feature/years';
import { bridgeSelectors } from '@quorvanta/feature/legacy-modern-bridge';
import { getPendingSubmitIdOfYear, getPlausibilityCheckEnabled, getYearReadyForSubmission } from './selectors';
import type { SubmissionRoot } from './submissionRoot';

/** Page key → [route of a task-based year, route of a legacy year]. */
export const FLOW_PAGES = {
  year: ['/jahr/[yearId]', '/steuerjahr/[id]'],
  flowDone: ['/jahr/[yearId]/abschluss', '/steuerjahr/[id]/abschluss'],
  check: ['/jahr/[yearId]/ueberpruefen', '/steuerjahr/[id]/vorschau'],
  preview: ['/jahr/[yearId]/vorschau', '/steuerjahr/[id]/vorschau'],
  terms: ['/jahr/[yearId]/bedingungen', '/steuerjahr/[id]/bedingungen'],
  paymentTime: ['/jahr/[yearId]/bezahlung-wann', '/steuerjahr/[id]/bezahlung-wann'],
  payNow: ['/jahr/[yearId]/jetzt-bezahlen', '/steuerjahr/[id]/jetzt-bezahlen'],
  payLater: ['/jahr/[yearId]/spaeter-bezahlen', '/steuerjahr/[id]/spaeter-bezahlen'],
  submit: ['/jahr/[yearId]/uebermittlung', '/steuerjahr/[id]/uebermittlung'],
  dashboard: ['/jahr/[yearId]/dashboard', '/steuerjahr/[id]/dashboard'],
  status: ['/jahr/[yearId]/status', '/steuerjahr/[id]/status'],
  taxOffice: ['/jahr/[yearId]/finanzamt', '/steuerjahr/[id]/finanzamt'],
  payment: ['/jahr/[yearId]/bezahlung', '/steuerjahr/[id]/bezahlung'],
  paySepa: ['/jahr/[yearId]/sepa-bezahlung', '/steuerjahr/[id]/sepa-bezahlung'],
  payTransfer: ['/jahr/[yearId]/ueberweisung', '/steuerjahr/[id]/ueberweisung'],
  paySwitch: ['/jahr/[yearId]/bezahlung-wechseln', '/steuerjahr/[id]/bezahlung-wechseln'],
} as const;

export type PageKey = keyof typeof FLOW_PAGES;

/** The pages that exist so far; the steps after the preview come with payment and sending. */
const BUILT_PAGES: ReadonlySet<PageKey> = new Set<PageKey>(['year', 'flowDone', 'check', 'preview']);

/** A page that does not exist yet leads to the year's overview instead of a dead end. */
export const reachablePage = (key: PageKey): PageKey => (BUILT_PAGES.has(key) ? key : 'year');

/** The pattern of a page for a kind of year. */
export const flowPattern = (key: PageKey, legacy: boolean): string => FLOW_PAGES[key][legacy ? 1 : 0];

/** The address of a page for a kind of year and a route parameter. */
export const flowPath = (key: PageKey, legacy: boolean, param: string): string =>
  flowPattern(key, legacy).replace(/\[\w+\]/, encodeURIComponent(param));

/**
 * The address of a page for the year `yearId`, by the year's kind and with its readable parameter;
 * "/" while the year is not loaded.
 */
export function getPagePath(state: SubmissionRoot, key: PageKey, yearId: string | undefined): string {
  const year = yearsSelectors.getYear(state, yearId);
  if (!year) return '/';
  return flowPath(key, Boolean(year.legacy), yearsSelectors.getYearParam(state, year.id));
}

/** Guards of the flow: each answers whether the user may stay on the route. */
type Guard = 'ready' | 'pendingId' | 'submitted' | 'chatDone' | 'checkEnabled';

interface GuardRule {
  guard: Guard;
  /** Where a failing guard sends the user. */
  to: PageKey;
}

const ready: GuardRule = { guard: 'ready', to: 'year' };
const submitted: GuardRule = { guard: 'submitted', to: 'year' };
const chatDone: GuardRule = { guard: 'chatDone', to: 'year' };
const pendingId = (to: PageKey): GuardRule => ({ guard: 'pendingId', to });

/** Guards of each page, first that fails wins: [task-based year, legacy year]. */
const PAGE_GUARDS: Record<PageKey, readonly [GuardRule[], GuardRule[]]> = {
  year: [[], []],
  flowDone: [[ready], [ready, chatDone]],
  check: [[ready, { guard: 'checkEnabled', to: 'preview' }], [ready]],
  preview: [[ready], [ready]],
  terms: [
    [ready, pendingId('flowDone')],
    [ready, pendingId('year')],
  ],
  paymentTime: [
    [ready, pendingId('flowDone')],
    [chatDone, pendingId('flowDone')],
  ],
  payNow: [
    [ready, pendingId('flowDone')],
    [chatDone, pendingId('flowDone')],
  ],
  payLater: [
    [ready, pendingId('flowDone')],
    [chatDone, pendingId('flowDone')],
  ],
  submit: [[ready, pendingId('year')], [chatDone]],
  dashboard: [[submitted], [chatDone]],
  status: [[submitted], [chatDone]],
  payment: [[submitted], [chatDone]],
  paySepa: [[submitted], [chatDone]],
  payTransfer: [[submitted], [chatDone]],
  paySwitch: [[submitted], [chatDone]],
  taxOffice: [[submitted], []],
};

/** The legacy chat of the route's bot is on screen, was never sent and stopped before its end. */
function legacyChatUnfinished(state: SubmissionRoot, yearId: string): boolean {
  return (
    legacyChatSelectors.getActiveBot(state).id === yearId &&
    !bridgeSelectors.getWasDeliveredBefore(state) &&
    legacyChatSelectors.getHasMessages(state) &&
    !getYearReadyForSubmission(state, yearId)
  );
}

function passes(state: SubmissionRoot, guard: Guard, yearId: string): boolean {
  switch (guard) {
    case 'ready':
      return getYearReadyForSubmission(state, yearId);
    case 'pendingId':
      return getPendingSubmitIdOfYear(state, yearId) !== undefined;
    case 'submitted':
      // Until the year record is loaded nobody is sent away.
      return !yearsSelectors.getYear(state, yearId) || Boolean(yearsSelectors.getYear(state, yearId)?.submission);
    case 'chatDone':
      return !legacyChatUnfinished(state, yearId);
    case 'checkEnabled':
      return getPlausibilityCheckEnabled(state);
  }
}

/**
 * The page a user on `key` of the year must be sent to instead, or undefined when they may stay.
 * A year that is not loaded yet fails no guard: the route waits for it.
 */
export function getGuardRedirect(state: SubmissionRoot, key: PageKey, yearId: string | undefined): PageKey | undefined {
  const year = yearsSelectors.getYear(state, yearId);
  if (!year) return undefined;
  const rules = PAGE_GUARDS[key][year.legacy ? 1 : 0];
  return rules.find((rule) => !passes(state, rule.guard, year.id))?.to;
}
