// Requests for the forms outside the chat (sign-in, profile, bank account, coupon, support ...).
import type { PipelineRequest } from './requests';

export type InputKind =
  | 'text'
  | 'forename'
  | 'surname'
  | 'number'
  | 'date'
  | 'email'
  | 'password'
  | 'houseNumber'
  | 'taxIdentificationNumber'
  // Text formats of their own name:
  | 'phone'
  | 'inviteUrl'
  | 'supplement'
  | 'support'
  | 'supportComment'
  | 'state'
  | 'numberAddition'
  | 'street'
  | 'city'
  | 'zip'
  | 'bic'
  | 'iban'
  | 'loginCode'
  | 'couponCode'
  | 'vastCode'
  | 'socialNumber';

export type FacadeOptions = Partial<PipelineRequest>;

const GENERIC_IDS = { messageId: 'generic-request-id', responseId: 'generic-response-id', options: [] };

function baseRequest(kind: InputKind): PipelineRequest {
  switch (kind) {
    case 'text':
    case 'forename':
    case 'surname':
      return { type: 'text', format: 'generic' };
    case 'number':
      return { type: 'number', format: 'generic' };
    case 'date':
      return { type: 'date', format: 'generic' };
    case 'email':
      return { type: 'text', format: 'email', placeholder: 'emailAddress', checkType: 'email' };
    case 'password':
      return { type: 'text', format: 'password', placeholder: 'password' };
    case 'houseNumber':
      return { type: 'text', format: 'houseNumber', placeholder: 'houseNumber' };
    case 'taxIdentificationNumber':
      return { type: 'text', format: 'taxIdentificationNumber', checkType: 'idnr', minLength: 11 };
    default:
      return { type: 'text', format: kind };
  }
}

/**
 * Options written out so that an option given as absent differs from one not given at all: a form that
 * switches the server check off must never share its request (and so its pipeline) with one that checks.
 */
function cacheKey(kind: InputKind, options: FacadeOptions | undefined): string {
  const written = JSON.stringify(options ?? {}, (_key, value: unknown) =>
    value === undefined ? { absent: true } : value,
  );
  return `${kind}:${written}`;
}

const requests = new Map<string, PipelineRequest>();

/** The same arguments give the identical record, so a screen's pipeline is not rebuilt on every redraw. */
export function getRequestForType(kind: InputKind, options?: FacadeOptions): PipelineRequest {
  const key = cacheKey(kind, options);
  let request = requests.get(key);
  if (!request) {
    request = Object.freeze({ ...GENERIC_IDS, ...baseRequest(kind), ...options });
    requests.set(key, request);
  }
  return request;
}
