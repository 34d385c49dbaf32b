import { describe, expect, it } from 'vitest';
import { getRequestForType } from './facade';

describe('requests for forms outside the chat', () => {
  it('gives the identical record for equal arguments and a new one for other options', () => {
    expect(getRequestForType('iban', { allowForeign: true })).toBe(getRequestForType('iban', { allowForeign: true }));
    expect(getRequestForType('iban')).toBe(getRequestForType('iban', {}));
    expect(getRequestForType('iban', { allowForeign: true })).not.toBe(getRequestForType('iban'));
    expect(getRequestForType('street')).not.toBe(getRequestForType('zip'));
  });

  it('never shares a record between a switched-off check and the default check', () => {
    const checked = getRequestForType('email');
    const unchecked = getRequestForType('email', { checkType: undefined });
    expect(checked.checkType).toBe('email');
    expect(unchecked.checkType).toBeUndefined();
    // Either order of first use must give the same two records.
    expect(getRequestForType('email', {})).toBe(checked);
    expect(getRequestForType('email', { checkType: undefined })).toBe(unchecked);
  });

  it.each([
    ['forename', { type: 'text', format: 'generic' }],
    ['number', { type: 'number', format: 'generic' }],
    ['date', { type: 'date', format: 'generic' }],
    ['email', { type: 'text', format: 'email', placeholder: 'emailAddress', checkType: 'email' }],
    ['password', { type: 'text', format: 'password', placeholder: 'password' }],
    ['houseNumber', { type: 'text', format: 'houseNumber', placeholder: 'houseNumber' }],
    ['taxIdentificationNumber', { type: 'text', format: 'taxIdentificationNumber', checkType: 'idnr', minLength: 11 }],
    ['vastCode', { type: 'text', format: 'vastCode' }],
  ] as const)('%s', (kind, fields) => {
    expect(getRequestForType(kind)).toEqual({
      messageId: 'generic-request-id',
      responseId: 'generic-response-id',
      options: [],
      ...fields,
    });
  });

  it('lays the options over the kind', () => {
    expect(getRequestForType('zip', { isForeignCountry: true, isStrict: false })).toMatchObject({
      format: 'zip',
      isForeignCountry: true,
      isStrict: false,
    });
  });
});
