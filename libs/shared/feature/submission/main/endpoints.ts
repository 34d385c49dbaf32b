// The review's endpoints of task-based years: validate (which creates the pending submission), the PDF
// it names and the quick check. Legacy years validate through `Api.previewDeclaration`.
import { Api, LONG_REQUEST_TIMEOUT, appendQuery, fetchIt, qs, strictEncode } from '@quorvanta/api';
import { getConfig } from '@quorvanta/util';
import type { PdfDocument, PreviewAnswer } from '../types/submission';

const yearPath = (yearId: string) => `v2/years/${strictEncode(yearId)}`;

export const submissionApi = {
  validate: (yearId: string) =>
    fetchIt<PreviewAnswer>(
      appendQuery(`${yearPath(yearId)}/submissions/validate`, qs({ final: !getConfig().debug, authenticated: true })),
      { method: 'POST', timeout: LONG_REQUEST_TIMEOUT },
    ),

  validateLegacy: (botId: string) => Api.previewDeclaration(botId),

  /**
   * The address is used as received. The pipeline adds the bearer token only when it points at the
   * back end's own origin, so a PDF served from elsewhere never sees the user's token.
   */
  fetchPdf: (pdfDownloadUrl: string) => fetchIt<PdfDocument>(pdfDownloadUrl),

  /** The PDF of a kept submission, for either kind of year (a legacy year's id is its bot's). */
  fetchSubmissionPdf: (yearId: string, submitId: string) =>
    fetchIt<PdfDocument>(`${yearPath(yearId)}/submissions/${strictEncode(submitId)}/pdf`),

  plausibilityCheck: (yearId: string) => fetchIt<unknown>(`${yearPath(yearId)}/plausibilitycheck`),
};
