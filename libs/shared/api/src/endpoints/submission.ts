// Review, sending and the tax office of legacy years.
import { LONG_REQUEST_TIMEOUT, fetchIt } from '../fetchIt';
import { appendQuery, qs, segment, withQuery } from '../qs';
import { isDebug } from './request';
import type { TaxCalculationResponse } from '../records';

export type BotStatusChange = 'editing' | 'pendingSubmission';

const changeBotStatus = (botId: string, status: BotStatusChange, submitId?: string) =>
  fetchIt<void>(withQuery(`users/%USER_ID%/bots/${segment(botId)}/state`, { status, submitId }), { method: 'PATCH' });

export const submissionEndpoints = {
  /** Builds the return for review; the back end takes long for this, hence the longer time-out. */
  previewDeclaration: (botId: string) =>
    fetchIt<{ submitId: string; pdfDownloadUrl: string }>(
      withQuery('users/%USER_ID%/validate', { botId, final: !isDebug(), authenticated: true }),
      { method: 'POST', timeout: LONG_REQUEST_TIMEOUT },
    ),

  submitDeclaration: async (submitId: string, authenticated?: boolean): Promise<string | undefined> =>
    (
      await fetchIt<{ pdfUrl?: string }>(
        withQuery('users/%USER_ID%/submit', { submitId, final: !isDebug(), authenticated }),
        { method: 'PUT', timeout: LONG_REQUEST_TIMEOUT },
      )
    ).pdfUrl,

  fetchSubmitInfo: (botId: string, submitId?: string) =>
    fetchIt<Record<string, unknown>>(withQuery('users/%USER_ID%/submit/info', { botId, submitId })),

  /** The PDF as Base64; `url` is the address the back end gave for it, if any. */
  fetchSubmissionPdf: (botId: string, submitId: string, url?: string) => {
    const query = qs({ botId, logId: submitId });
    return fetchIt<{ data: string; filename: string }>(appendQuery(url || 'users/%USER_ID%/declaration', query));
  },

  fetchTaxOfficeAddress: (submitId: string) =>
    fetchIt<Record<string, unknown>>(withQuery('users/%USER_ID%/taxoffice', { submitId })),

  changeBotStatus,

  unlockBot: (botId: string, submitId?: string) => changeBotStatus(botId, 'editing', submitId),

  /** The itemised calculation of a legacy year (bot). */
  fetchTaxCalculation: (botId: string, submitId?: string) =>
    fetchIt<TaxCalculationResponse>(withQuery(`bots/${segment(botId)}/taxcalc`, { submitId })),

  /** The itemised calculation of a task-based year. */
  fetchYearTaxCalculation: (yearId: string, submitId?: string) =>
    fetchIt<TaxCalculationResponse>(withQuery(`v2/years/${segment(yearId)}/taxcalc`, { submitId })),
};
