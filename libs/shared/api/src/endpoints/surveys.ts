// Surveys and the payslip reader.
import { fetchIt } from '../fetchIt';
import { segment } from '../qs';
import type { PayslipResponse, SurveyRequest } from '../records';
import { withJson } from './request';

export const surveyEndpoints = {
  getActiveSurveys: () => fetchIt<Record<string, unknown>>('users/%USER_ID%/surveys'),

  getSurvey: (id: string) => fetchIt<SurveyRequest>(`users/%USER_ID%/surveys/${segment(id)}`),

  sendSurveyData: (surveyId: string, payload: { answers: unknown }) =>
    fetchIt<void>(`users/%USER_ID%/surveys/${segment(surveyId)}`, withJson('POST', payload)),
};

export const documentEndpoints = {
  /** Reads a payslip picture or PDF; the platform sets the multipart boundary. */
  uploadPayslip: (file: Blob, taxYear: string | number) => {
    const form = new FormData();
    form.append('file', file);
    form.append('Content-Type', file.type);
    form.append('taxYear', String(taxYear));
    for (const flag of [
      'skipBlurryCheck',
      'skipDocumentCheck',
      'skipImagePreprocessing',
      'skipPlausabilityCheck',
      'useMetadata',
    ])
      form.append(flag, 'false');
    // The bearer header comes from the pipeline, so a repeat after a token refresh carries the new token.
    return fetchIt<PayslipResponse>('documents/ocr/lstb', {
      method: 'POST',
      headers: { Accept: 'application/json', 'Content-Type': 'multipart/form-data' },
      body: form,
    });
  },

  /** Stores a document (a photo or PDF) for an answer; answers its id. */
  uploadDocument: async (file: Blob, name: string): Promise<number> => {
    const form = new FormData();
    form.append('file', file, name);
    const answer = await fetchIt<{ id: number }>('documents', {
      method: 'POST',
      headers: { Accept: 'application/json', 'Content-Type': 'multipart/form-data' },
      body: form,
    });
    return answer.id;
  },
};
