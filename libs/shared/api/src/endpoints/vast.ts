// Retrieval of pre-filled tax data: requests, activation codes, identification and mandates.
import { fetchIt } from '../fetchIt';
import { segment, withQuery } from '../qs';
import type { VastStatus } from '../records';
import { withJson } from './request';

export interface VastRequestData {
  idNr: string;
  birthday: string;
  name: string;
  type: string;
}

const request = (type: string) => `users/%USER_ID%/vast/v2/request/${segment(type)}`;

function repairStatus(answer: Partial<VastStatus>): VastStatus {
  return { ...answer, data: answer.data ?? {}, suggestions: answer.suggestions ?? {} };
}

export const vastEndpoints = {
  requestVast: (data: VastRequestData) => fetchIt('users/%USER_ID%/vast/request', withJson('POST', data)),

  unlockVast: (idNr: string, unlockCode: string) =>
    fetchIt('users/%USER_ID%/vast/unlock', withJson('POST', { idNr, unlockCode })),

  cancelVastDeprecated: (idNr: string) => fetchIt('users/%USER_ID%/vast/cancel', withJson('POST', { idNr })),

  triggerVastUpdate: (idNr: string) => fetchIt('users/%USER_ID%/vast/update', withJson('POST', { idNr })),

  fetchVastDocuments: async (year: string | number): Promise<unknown[]> =>
    (await fetchIt<{ documents?: unknown[] }>(withQuery('users/%USER_ID%/vast/documents', { year }))).documents ?? [],

  fetchPeople: async () => (await fetchIt<{ suggestions: unknown }>('users/%USER_ID%/vast/suggestions')).suggestions,

  requestVastRetrieval: (type: string) => fetchIt('users/%USER_ID%/vast/retrieve', withJson('POST', { type })),

  createIdentification: (options: Record<string, unknown>) =>
    fetchIt('users/%USER_ID%/vast/v2/kyc/request', withJson('POST', options)),

  updateKYCStatus: (type: string) => fetchIt(`${request(type)}/kyc`, { method: 'PATCH' }),

  fetchVastMandate: (options: { signed?: boolean; type: string }) =>
    fetchIt(withQuery('users/%USER_ID%/vast/v2/vm/form', options)),

  confirmVastMandate: ({ type, ...rest }: { type: string; [field: string]: unknown }) =>
    fetchIt(`users/%USER_ID%/vast/v2/vm/request/${segment(type)}`, withJson('POST', rest)),

  fetchVastStatus: async (type: string): Promise<VastStatus> =>
    repairStatus(await fetchIt<Partial<VastStatus>>(request(type))),

  setVastData: async ({ type, ...rest }: { type: string; [field: string]: unknown }): Promise<VastStatus> =>
    repairStatus(await fetchIt<Partial<VastStatus>>(request(type), withJson('PATCH', rest))),

  cancelVast: (type: string) => fetchIt<void>(request(type), { method: 'DELETE' }),

  editVast: (type: string) => fetchIt(`${request(type)}/reset`, { method: 'PATCH' }),
};
