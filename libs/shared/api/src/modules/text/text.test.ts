import { beforeAll, describe, expect, it } from 'vitest';
import { getPipeline } from '../getPipeline';
import type { BotTexts } from '../pipeline/texts';
import type { PipelineContext } from '../pipeline/types';
import type { PipelineRequest } from '../requests';
import { installTexts } from '../testTexts';

let t: BotTexts;
beforeAll(() => {
  t = installTexts('en');
});

function textPipeline(fields: Partial<PipelineRequest> = {}, context: PipelineContext = {}) {
  return getPipeline({ type: 'text', ...fields }, context);
}

function run(format: string, input: unknown, fields: Partial<PipelineRequest> = {}) {
  return textPipeline({ format, ...fields })(input);
}

/** A row: input, expected display value, expected submit value, expected error key (none when valid). */
type Row = [input: unknown, shown: unknown, sent: unknown, error?: keyof BotTexts];

function expectRow(format: string, [input, shown, sent, error]: Row, fields: Partial<PipelineRequest> = {}) {
  const result = run(format, input, fields);
  expect({ shown: result.value, sent: result.submitValue }).toEqual({ shown, sent });
  expect(result.errors).toEqual(error ? [(t[error] as () => string)()] : []);
}

describe('plain text', () => {
  it.each<Row>([
    ['   ', '   ', '   ', 'requiredField'],
    [undefined, '', '', 'requiredField'],
    [42, '42', '42'],
    [' a b ', ' a b ', ' a b '],
  ])('%j', (...row) => expectRow('generic', row));

  it('removes white space and upper-cases when the request asks for it', () => {
    expectRow('anything', [' a b ', 'AB', 'AB'], { withoutWhitespace: true, uppercase: true });
  });

  it('checks the length bounds beside the format rule', () => {
    const bounded = { minLength: 3, maxLength: 5 };
    expect(run('generic', 'ab', bounded).errors).toEqual([t.pleaseProvideAtLeastXChars({ min: 3 })]);
    expect(run('generic', 'abcdef', bounded).errors).toEqual([t.pleaseDoNotProvideMoreThanXChars({ max: 5 })]);
    expect(run('generic', 'abc', { minLength: 0, maxLength: 0 }).valid).toBe(true);
    // A format error and a length error at once.
    expect(run('bic', 'DE', { minLength: 8 }).errors).toEqual([
      t.noValidBIC(),
      t.pleaseProvideAtLeastXChars({ min: 8 }),
    ]);
  });
});

describe('e-mail', () => {
  it.each<Row>([
    [' max.muster@example.de ', 'max.muster@example.de', 'max.muster@example.de'],
    ['max. muster @ example.de', 'max.muster@example.de', 'max.muster@example.de'],
    ['jürgen@beispiel.de', 'jürgen@beispiel.de', 'jürgen@beispiel.de'],
    ['"quoted name"@example.org', '"quotedname"@example.org', '"quotedname"@example.org'],
    ['', '', '', 'requiredEmailField'],
    ['max@localhost', 'max@localhost', 'max@localhost', 'noValidEmailAddress'],
    ['max@[192.168.0.1]', 'max@[192.168.0.1]', 'max@[192.168.0.1]', 'noValidEmailAddress'],
    ['Max <max@example.de>', 'Max<max@example.de>', 'Max<max@example.de>', 'noValidEmailAddress'],
    ['a..b@example.de', 'a..b@example.de', 'a..b@example.de', 'noValidEmailAddress'],
    [
      `${'a'.repeat(65)}@example.de`,
      `${'a'.repeat(65)}@example.de`,
      `${'a'.repeat(65)}@example.de`,
      'noValidEmailAddress',
    ],
  ])('%j', (...row) => expectRow('email', row));
});

describe('password', () => {
  it('takes the text exactly as typed and compares a repetition with its current match', () => {
    let first = 'geheim 1';
    const repeated = textPipeline({ format: 'password' }, { matchValue: () => first });
    expect(repeated(' geheim 1').errors).toEqual([t.repetitionDoesNotMatch()]);
    expect(repeated('geheim 1')).toMatchObject({ value: 'geheim 1', valid: true });
    first = 'changed';
    expect(repeated('geheim 1').errors).toEqual([t.repetitionDoesNotMatch()]);
    expect(repeated('').errors).toEqual([t.requiredPasswordField()]);
    expect(textPipeline({ format: 'password' })('anything').valid).toBe(true);
  });
});

describe('IBAN', () => {
  it.each<Row>([
    ['de89 3704 0044 0532 0130 00', 'DE89 3704 0044 0532 0130 00', 'DE89370400440532013000'],
    ['DE02120300000000202051', 'DE02 1203 0000 0000 2020 51', 'DE02120300000000202051'],
    ['DE88370400440532013000', 'DE88 3704 0044 0532 0130 00', 'DE88370400440532013000', 'noValidIBAN'],
    ['DE8937040044053201300', 'DE89 3704 0044 0532 0130 0', 'DE8937040044053201300', 'noValidIBAN'],
    // Masked while typed: stops at the first character that does not fit, shows no more than 22.
    ['DE89 37X4', 'DE89 37', 'DE8937X4', 'noValidIBAN'],
    ['DE89370400440532013000123', 'DE89 3704 0044 0532 0130 00', 'DE89370400440532013000123', 'noValidIBAN'],
    ['', '', '', 'requiredField'],
    [
      'AT61 1904 3002 3457 3201',
      'AT61 1904 3002 3457 3201',
      'AT611904300234573201',
      'unfortunalyWeOnlySupportDomesticIBAN',
    ],
    ['XX89370400440532013000', 'XX89 3704 0044 0532 0130 00', 'XX89370400440532013000', 'noValidIBAN'],
  ])('%j', (...row) => expectRow('iban', row));

  it.each<Row>([
    ['AT611904300234573201', 'AT61 1904 3002 3457 3201', 'AT611904300234573201'],
    ['nl91abna0417164300', 'NL91 ABNA 0417 1643 00', 'NL91ABNA0417164300'],
    ['GB29NWBK60161331926819', 'GB29 NWBK 6016 1331 9268 19', 'GB29NWBK60161331926819'],
    ['FR1420041010050500013M02606', 'FR14 2004 1010 0505 0001 3M02 606', 'FR1420041010050500013M02606'],
    ['CH9300762011623852957', 'CH93 0076 2011 6238 5295 7', 'CH9300762011623852957'],
    ['BE68539007547034', 'BE68 5390 0754 7034', 'BE68539007547034'],
    ['IT60X0542811101000000123456', 'IT60 X054 2811 1010 0000 0123 456', 'IT60X0542811101000000123456'],
    ['NL91ABNA0417164301', 'NL91 ABNA 0417 1643 01', 'NL91ABNA0417164301', 'noValidIBAN'],
    // The Austrian BBAN is 16 digits: one more is not Austrian, whatever the check digits say.
    ['AT6119043002345732012', 'AT61 1904 3002 3457 3201 2', 'AT6119043002345732012', 'noValidIBAN'],
    ['DE89370400440532013000', 'DE89 3704 0044 0532 0130 00', 'DE89370400440532013000'],
  ])('with foreign IBANs allowed: %j', (...row) => expectRow('iban', row, { allowForeign: true }));
});

describe('BIC', () => {
  it.each<Row>([
    ['cobadeffxxx', 'COBADEFFXXX', 'COBADEFFXXX'],
    ['COBA DE FF', 'COBADEFF', 'COBADEFF'],
    ['DEUTDEDB123', 'DEUTDEDB123', 'DEUTDEDB123'],
    ['BANKXK22', 'BANKXK22', 'BANKXK22'],
    ['COB1DEFF', 'COB1DEFF', 'COB1DEFF', 'noValidBIC'],
    ['COBAQQFF', 'COBAQQFF', 'COBAQQFF', 'noValidBIC'],
    ['COBAZZFF', 'COBAZZFF', 'COBAZZFF', 'noValidBIC'],
    ['COBADEF', 'COBADEF', 'COBADEF', 'noValidBIC'],
    ['COBADEFFXX', 'COBADEFFXX', 'COBADEFFXX', 'noValidBIC'],
    ['', '', '', 'requiredField'],
  ])('%j', (...row) => expectRow('bic', row));
});

describe('phone', () => {
  it.each<Row>([
    ['030 1234567', '+49 301234567', '+49 301234567'],
    ['+49 30 1234567', '+49 301234567', '+49 301234567'],
    ['+49 (0)30 1234567', '+49 301234567', '+49 301234567'],
    ['0049 30 1234567', '+49 301234567', '+49 301234567'],
    ['+49 301234567', '+49 301234567', '+49 301234567'],
    ['0171/123 45 67', '+49 1711234567', '+49 1711234567'],
    ['', '+49 ', '+49 ', 'noValidTelephoneNumber'],
    ['0301', '+49 301', '+49 301', 'noValidTelephoneNumber'],
    ['0 1234 5678 9012 345', '+49 123456789012345', '+49 123456789012345', 'noValidTelephoneNumber'],
  ])('%j', (...row) => expectRow('phone', row));

  it('gives the same text when run on its own output', () => {
    const once = run('phone', '+49 (0)171 1234567').value;
    expect(run('phone', once).value).toBe(once);
  });
});

describe('social insurance number', () => {
  it.each<Row>([
    ['65170839J003', '65170839J003', '65170839J003'],
    ['65 170839 j 00 3', '65 170839 j 00 3', '65 170839 j 00 3'],
    ['53270151Z500', '53270151Z500', '53270151Z500'],
    ['65170839J004', '65170839J004', '65170839J004', 'invalidSocialSecurityNumber'],
    ['65170839J00', '65170839J00', '65170839J00', 'invalidSocialSecurityNumber'],
    ['651708391003', '651708391003', '651708391003', 'invalidSocialSecurityNumber'],
    ['', '', '', 'requiredField'],
  ])('%j', (...row) => expectRow('socialNumber', row));
});

describe('tax identification number', () => {
  it('keeps the digits and checks the bounds the request names', () => {
    const bounded = { minLength: 11 };
    expectRow('taxIdentificationNumber', ['86 095 742 719', '86095742719', '86095742719'], bounded);
    expect(run('taxIdentificationNumber', '8609574271', bounded).errors).toEqual([
      t.pleaseProvideAtLeastXChars({ min: 11 }),
    ]);
    expect(run('taxIdentificationNumber', '', bounded).errors).toEqual([
      t.requiredField(),
      t.pleaseProvideAtLeastXChars({ min: 11 }),
    ]);
  });
});

describe('address parts', () => {
  type PartRow = [format: string, input: string, error: keyof BotTexts | undefined];
  const strictDomestic: PartRow[] = [
    ['houseNumber', '12', undefined],
    ['houseNumber', '', 'tooShortHouseNumber'],
    ['houseNumber', '12345', 'tooLongHouseNumber'],
    ['houseNumber', '12a', 'noValidHouseNumber'],
    ['numberAddition', '', undefined],
    ['numberAddition', 'abcde', undefined],
    ['numberAddition', 'abcdef', 'tooLongNumberAddition'],
    ['supplement', 'x'.repeat(24), undefined],
    ['supplement', 'x'.repeat(25), 'tooLongSupplement'],
    ['street', '', 'noValidStreet'],
    ['street', 'A', 'tooShortStreet'],
    ['street', 'Am Hang', undefined],
    ['zip', '10115', undefined],
    ['zip', '', 'noValidZip'],
    ['zip', '1011', 'tooShortZip'],
    ['zip', '101155', 'tooLongZip'],
    ['zip', '1011a', 'noValidZip'],
    ['state', 'BY', undefined],
    ['state', 'Thüringen', undefined],
    ['state', 'by', 'noValidGermanState'],
    ['state', 'Bayern', 'noValidGermanState'],
    ['state', '', 'noValidGermanState'],
    ['city', '', 'requiredField'],
    ['city', 'Berlin', undefined],
  ];
  it.each(strictDomestic)('strict, domestic: %s %j', (format, input, error) => {
    expect(run(format, input).errors).toEqual(error ? [(t[error] as () => string)()] : []);
  });

  const others: [flags: Partial<PipelineRequest>, ...PartRow][] = [
    [{ isForeignCountry: true }, 'houseNumber', '', 'tooShortHouseNumber'],
    [{ isForeignCountry: true }, 'street', '', 'tooShortStreet'],
    [{ isForeignCountry: true }, 'zip', 'SW1A 1AA', undefined],
    [{ isForeignCountry: true }, 'zip', '', 'noValidZip'],
    [{ isForeignCountry: true }, 'zip', '1234567890123', 'tooLongZip'],
    [{ isForeignCountry: true }, 'state', '', undefined],
    [{ isForeignCountry: true }, 'state', 'Île-de-France', undefined],
    [{ isForeignCountry: true }, 'state', 'x'.repeat(25), 'tooLongState'],
    [{ isStrict: false }, 'houseNumber', '12a', undefined],
    [{ isStrict: false }, 'houseNumber', '12345', undefined],
    [{ isStrict: false }, 'houseNumber', '', undefined],
    [{ isStrict: false }, 'numberAddition', 'abcdefgh', undefined],
    [{ isStrict: false }, 'street', '', 'noValidStreet'],
    [{ isStrict: false }, 'zip', '', 'tooShortZip'],
    [{ isStrict: false }, 'zip', '1011a', 'noValidZip'],
    [{ isStrict: false }, 'state', 'Bayern', undefined],
    [{ isStrict: false }, 'state', '', 'noValidGermanState'],
    [{ isStrict: false, isForeignCountry: true }, 'street', '', undefined],
    [{ isStrict: false, isForeignCountry: true }, 'zip', 'x'.repeat(20), undefined],
    [{ isStrict: false, isForeignCountry: true }, 'city', '', 'requiredField'],
  ];
  it.each(others)('%j: %s %j', (flags, format, input, error) => {
    expect(run(format, input, flags).errors).toEqual(error ? [(t[error] as () => string)()] : []);
  });

  it('keeps blanks while typing and sends the part trimmed', () => {
    expectRow('street', ['  Am Hang ', 'Am Hang ', 'Am Hang']);
    expectRow('city', [' Bad Tölz ', 'Bad Tölz ', 'Bad Tölz']);
  });
});

describe('codes', () => {
  function typeInto(format: string, inputs: string[]) {
    const pipeline = textPipeline({ format });
    return inputs.map((input) => {
      const { value, submitValue, errors } = pipeline(input);
      return [value, submitValue, errors];
    });
  }

  it('groups a login code in fours and drops the letter before a deleted hyphen', () => {
    expect(typeInto('loginCode', ['ABCD', 'abcd-', 'abcd-e', 'abcd-', 'abcd', 'abc', 'abcde', ''])).toEqual([
      ['abcd', 'abcd', []],
      ['abcd-', 'abcd', []],
      ['abcd-e', 'abcd-e', []],
      ['abcd-', 'abcd', []],
      // The hyphen was deleted: the fourth letter goes with it.
      ['abc', 'abc', []],
      ['abc', 'abc', []],
      ['abcd-e', 'abcd-e', []],
      ['', '', [t.loginCodeRequired()]],
    ]);
  });

  it('shows an activation code in upper-case groups of four and wants exactly twelve characters', () => {
    expect(typeInto('vastCode', ['abcd', 'ABCD', 'abcd1234efgh', 'abcd1234efg', 'abcd-1234-efgh-i', ''])).toEqual([
      ['ABCD-', 'ABCD-', [t.vastCodeIsTooShort()]],
      // Deleting the inserted hyphen removes the fourth character too.
      ['ABC', 'ABC', [t.vastCodeIsTooShort()]],
      ['ABCD-1234-EFGH', 'ABCD-1234-EFGH', []],
      ['ABCD-1234-EFG', 'ABCD-1234-EFG', [t.vastCodeIsTooShort()]],
      ['ABCD-1234-EFGH-I', 'ABCD-1234-EFGH-I', [t.vastCodeIsTooLong()]],
      ['', '', [t.vastCodeRequired()]],
    ]);
  });

  it('starts a new question with fresh parser state', () => {
    textPipeline({ format: 'loginCode' })('abcd-');
    expect(textPipeline({ format: 'loginCode' })('abcd').value).toBe('abcd');
  });

  it.each<[string, Row]>([
    ['couponCode', [' spring 24 ', 'SPRING24', 'SPRING24']],
    ['couponCode', ['', '', '', 'requiredField']],
    ['inviteUrl', ['HTTPS://Example.de/Einladung ', 'https://example.de/einladung', 'https://example.de/einladung']],
  ])('%s %j', (format, row) => expectRow(format, row));
});

describe('support messages', () => {
  const text29 = 'x'.repeat(29);
  it.each<Row>([
    [`  ${'x'.repeat(30)}  `, `${'x'.repeat(30)}  `, 'x'.repeat(30)],
    // Blanks at the end are not sent, so they do not make a message long enough.
    [`${text29}  `, `${text29}  `, text29, 'supportMessageTooShort'],
    ['   ', '', '', 'supportMessageRequired'],
  ])('%j', (...row) => expectRow('support', row));

  it('needs only some text for a comment', () => {
    expectRow('supportComment', [' ok ', 'ok ', 'ok']);
    expectRow('supportComment', ['', '', '', 'supportMessageRequired']);
  });
});
