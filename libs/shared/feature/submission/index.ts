// Public surface of the submission feature: records, the slice, the review's endpoints, the operations
// (plain and bound to the store), the flow's pages and guards, and the selectors.
import { bindAllSelectors, bindAllToState, useSelector } from '@quorvanta/util';
import * as actions from './main/actions';
import * as selectors from './main/selectors';
import { getGuardRedirect, getPagePath, type PageKey } from './main/pages';
import type { SubmissionRoot } from './main/submissionRoot';

export * from './types/submission';
export * from './state/submissionState';
export * from './main/endpoints';
export * from './main/services';
export * from './main/pages';
export * from './main/checkDisplay';
export { PREVIEW_CREATED_KEY } from './main/actions';
export type { SubmissionRoot, SubmissionAsyncAction } from './main/submissionRoot';

/** Action creators, for dispatching inside other asynchronous actions. */
export const submissionActions = actions;
/** Selectors over the full state. */
export const submissionSelectors = { ...selectors, getGuardRedirect, getPagePath };

export const { previewDeclaration, plausibilityCheck } = bindAllToState({
  previewDeclaration: actions.previewDeclaration,
  plausibilityCheck: actions.plausibilityCheck,
});

export const {
  getPendingSubmitId,
  getPendingSubmitIdOfYear,
  getPlausibilityCheck,
  getPlausibilityCheckEnabled,
  getPlausibilityCheckDelayed,
  getYearReadyForSubmission,
} = bindAllSelectors<SubmissionRoot, typeof selectors>(selectors);

export const usePlausibilityCheck = (yearId?: string) =>
  useSelector((state: SubmissionRoot) => selectors.getPlausibilityCheck(state, yearId));
export const usePlausibilityCheckEnabled = () => useSelector(selectors.getPlausibilityCheckEnabled);
export const usePlausibilityCheckDelayed = () => useSelector(selectors.getPlausibilityCheckDelayed);
export const useYearReadyForSubmission = (yearId?: string) =>
  useSelector((state: SubmissionRoot) => selectors.getYearReadyForSubmission(state, yearId));
export const usePendingSubmitIdOfYear = (yearId?: string) =>
  useSelector((state: SubmissionRoot) => selectors.getPendingSubmitIdOfYear(state, yearId));
export const usePagePath = (key: PageKey, yearId?: string) =>
  useSelector((state: SubmissionRoot) => getPagePath(state, key, yearId));
export const useGuardRedirect = (key: PageKey, yearId?: string) =>
  useSelector((state: SubmissionRoot) => getGuardRedirect(state, key, yearId));
