// Derived values of the review: the pending submit id of either kind of year, the quick check and
// whether it is switched on, and whether a year's interview is complete.
import { legacyChatSelectors } from '@quorvanta/sdk';
import { yearsSelectors } from '@quorvanta/feature/years';
import type { PlausibilityCheckWithStatus } from '../types/submission';
import type { SubmissionRoot } from './submissionRoot';

export const getPendingSubmitId = (state: SubmissionRoot, yearId?: string): string | undefined =>
  yearId === undefined ? undefined : state.submission.pending[yearId];

export const getPlausibilityCheck = (
  state: SubmissionRoot,
  yearId?: string,
): PlausibilityCheckWithStatus | undefined =>
  yearId === undefined ? undefined : state.submission.plausibilityCheck[yearId];

/** A task-based year's id from this slice; a legacy year's from its bot's status. */
export function getPendingSubmitIdOfYear(state: SubmissionRoot, yearId?: string): string | undefined {
  if (!yearsSelectors.getYearIsLegacy(state, yearId)) return getPendingSubmitId(state, yearId);
  return yearId === undefined ? undefined : state.chat.bots.index[yearId]?.botStatus?.submitId;
}

export const getPlausibilityCheckEnabled = (state: SubmissionRoot): boolean =>
  state.debug.featureFlags.plausibilityCheck || state.ui.plausibilityCheck.enabled;

export const getPlausibilityCheckDelayed = (state: SubmissionRoot): boolean => state.ui.plausibilityCheck.delayResult;

/**
 * Every question of the year is answered: for a task-based year the back end says so in the tasks'
 * metadata; the last loaded chunk of a legacy year's chat (the active one) holds its end.
 */
export function getYearReadyForSubmission(state: SubmissionRoot, yearId?: string): boolean {
  if (yearsSelectors.getYearIsLegacy(state, yearId)) return legacyChatSelectors.getSubmitReady(state);
  return yearsSelectors.getReadyForSubmission(state, yearId);
}
