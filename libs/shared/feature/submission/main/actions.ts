// Operations of the review: the preview (validate, which creates the pending submission, then the PDF)
// and the quick check.
import { createTrackingFunction, getLoggingProvider } from '@quorvanta/util';
import { yearsActions, yearsSelectors } from '@quorvanta/feature/years';
import {
  plausibilityCheckFailed,
  plausibilityCheckRequested,
  plausibilityCheckSucceeded,
  previewDeclarationRequested,
  previewDeclarationSucceeded,
} from '../state/submissionState';
import { plausibilityCheckSchema, type Preview } from '../types/submission';
import { getSubmissionServices } from './services';
import { getPlausibilityCheck } from './selectors';
import type { SubmissionAsyncAction } from './submissionRoot';

interface SubmissionTrackingEvents {
  declaration_preview: { botId: string; yearId: string; basedOn: 'chat' | 'tasks'; year: string; version?: string };
}

const track = createTrackingFunction<SubmissionTrackingEvents>();

/** Stored once the first preview of this installation was made; the tracking event is sent only then. */
export const PREVIEW_CREATED_KEY = 'previewCreated';

/**
 * Builds the preview of the active year: validates it (the back end keeps the pending submission
 * and answers its submit id) and fetches the PDF. The submit id counts as pending only once the PDF
 * arrived, so a failed preview leaves the flow where it was.
 */
export const previewDeclaration = (): SubmissionAsyncAction<Preview> => async (dispatch, getState) => {
  dispatch(previewDeclarationRequested());
  const yearId = yearsSelectors.getActiveYearId(getState());
  if (yearId === undefined) throw new Error('No active year id found');
  if (!yearsSelectors.getYear(getState(), yearId))
    await dispatch(yearsActions.fetchYear(yearId)).catch(() => undefined);
  const year = yearsSelectors.getYear(getState(), yearId);
  if (!year) throw new Error('Year not found');

  const { api, storage } = getSubmissionServices();
  const { submitId, pdfDownloadUrl } = year.legacy ? await api.validateLegacy(yearId) : await api.validate(yearId);
  const { data, filename } = await api.fetchPdf(pdfDownloadUrl);

  try {
    if ((await storage().getItem(PREVIEW_CREATED_KEY)) !== '1') {
      await storage().setItem(PREVIEW_CREATED_KEY, '1');
      void track('declaration_preview', {
        botId: yearId,
        yearId,
        basedOn: year.legacy ? 'chat' : 'tasks',
        year: year.year ? String(year.year) : 'unknown',
        version: year.version,
      });
    }
  } catch (error) {
    // The flag only decides about a tracking event; the preview itself stands.
    getLoggingProvider().logException(error, { type: 'warning' });
  }

  dispatch(previewDeclarationSucceeded({ yearId, submitId }));
  return { submitId, data, filename };
};

/** Requests the year's quick check unless one is running; every failure, a malformed answer too, is "error". */
export const plausibilityCheck =
  (yearId: string): SubmissionAsyncAction =>
  async (dispatch, getState) => {
    if (getPlausibilityCheck(getState(), yearId)?.status === 'pending') return;
    dispatch(plausibilityCheckRequested({ yearId }));
    let answer: unknown;
    try {
      answer = await getSubmissionServices().api.plausibilityCheck(yearId);
    } catch {
      dispatch(plausibilityCheckFailed({ yearId }));
      return;
    }
    const parsed = plausibilityCheckSchema.safeParse(answer);
    const { hints, tips } = parsed.success ? parsed.data : { hints: null, tips: null };
    if (hints === null || tips === null) dispatch(plausibilityCheckFailed({ yearId }));
    else dispatch(plausibilityCheckSucceeded({ yearId, plausibilityCheck: { hints, tips } }));
  };
