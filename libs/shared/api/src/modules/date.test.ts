import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { parseDate } from './date';
import { getPipeline } from './getPipeline';
import type { BotTexts } from './pipeline/texts';
import type { PipelineContext } from './pipeline/types';
import type { PipelineRequest } from './requests';
import { installTexts } from './testTexts';

let t: BotTexts;
beforeAll(() => {
  t = installTexts('de');
});
afterEach(() => {
  vi.useRealTimers();
});

const defaults = { year: 2024, month: 1, day: 1 };

describe('parseDate', () => {
  it.each<[input: string, pattern: string, submit: string | undefined, complete: boolean]>([
    ['5.3.2024', 'DD.MM.YYYY', '05.03.2024', true],
    ['05.03.2024.', 'DD.MM.YYYY', '05.03.2024', true],
    ['29.02.2024', 'DD.MM.YYYY', '29.02.2024', true],
    ['29.02.2023', 'DD.MM.YYYY', undefined, true],
    ['29.02.1900', 'DD.MM.YYYY', undefined, true],
    ['29.02.2000', 'DD.MM.YYYY', '29.02.2000', true],
    ['31.04.2024', 'DD.MM.YYYY', undefined, true],
    ['0.1.2024', 'DD.MM.YYYY', undefined, true],
    ['1.13.2024', 'DD.MM.YYYY', undefined, true],
    ['05.03.24', 'DD.MM.YYYY', undefined, true],
    ['05.03.0099', 'DD.MM.YYYY', undefined, true],
    ['aa.03.2024', 'DD.MM.YYYY', undefined, true],
    ['05.03', 'DD.MM.YYYY', undefined, false],
    ['05. .2024', 'DD.MM.YYYY', undefined, false],
    ['', 'DD.MM.YYYY', undefined, false],
    // Day and month of the tax year: the closing point is part of the pattern.
    ['29.2', 'DD.MM.', '29.02.', true],
    ['1.12.', 'DD.MM.', '01.12.', true],
    ['3.2021', 'MM.YYYY', '03.2021', true],
    ['2021/3/7', 'YYYY/MM/DD', '2021/03/07', true],
    ['07032021', 'DDMMYYYY', undefined, false],
  ])('%j under %j', (input, pattern, submit, complete) => {
    const parsed = parseDate(input, pattern, defaults);
    expect({ submit: parsed.submit, complete: parsed.complete, formatted: parsed.formatted }).toEqual({
      submit,
      complete,
      formatted: input,
    });
    expect(parsed.date !== undefined).toBe(submit !== undefined);
  });

  it('fills the components the pattern lacks from the defaults', () => {
    expect(parseDate('29.2', 'DD.MM.', { ...defaults, year: 2023 }).date).toBeUndefined();
    expect(parseDate('3.2021', 'MM.YYYY', defaults).date).toEqual(new Date(2021, 2, 1));
  });
});

function dateAnswer(input: string, fields: Partial<PipelineRequest> = {}, context: PipelineContext = { year: 2024 }) {
  return getPipeline({ type: 'date', format: 'DD.MM.YYYY', ...fields }, context)(input);
}

describe('date answers', () => {
  it.each<[input: string, fields: Partial<PipelineRequest>, year: number, error: string | undefined]>([
    ['31.02.2024', {}, 2024, 'invalidDate'],
    ['05.03', {}, 2024, 'requiredField'],
    ['05.03.24', {}, 2024, 'invalidDate'],
    ['29.02.', { format: 'DD.MM.' }, 2024, undefined],
    ['29.02.', { format: 'DD.MM.' }, 2023, 'invalidDate'],
    ['31.12.1899', {}, 2024, 'after 31.12.1899'],
    ['01.01.1900', {}, 2024, undefined],
    ['31.12.2099', {}, 2024, undefined],
    ['01.01.2100', {}, 2024, 'before 01.01.2100'],
    // Text bounds are inclusive and named by the day outside them.
    ['01.03.2024', { minimum: '01.03.2024', maximum: '31.03.2024' }, 2024, undefined],
    ['31.03.2024', { minimum: '01.03.2024', maximum: '31.03.2024' }, 2024, undefined],
    ['29.02.2024', { minimum: '01.03.2024' }, 2024, 'after 29.02.2024'],
    ['01.04.2024', { maximum: '31.03.2024' }, 2024, 'before 01.04.2024'],
    ['01.04.2024', { maximum: 'no date' }, 2024, undefined],
    // A bound without a year belongs to the tax year, like the answer.
    ['15.06.', { format: 'DD.MM.', minimum: '01.07.' }, 2024, 'after 30.06.2024'],
    ['15.07.', { format: 'DD.MM.', minimum: '01.07.' }, 2024, undefined],
    ['15.07.', { format: 'DD.MM.', maximum: '30.06.' }, 2021, 'before 01.07.2021'],
  ])('%j with %j in %i', (input, fields, year, error) => {
    const result = dateAnswer(input, fields, { year });
    const expected = !error
      ? []
      : error.startsWith('after ')
        ? [t.dateHasToBeAfterX({ date: error.slice(6) })]
        : error.startsWith('before ')
          ? [t.dateHasToBeBeforeX({ date: error.slice(7) })]
          : [(t[error as keyof BotTexts] as () => string)()];
    expect(result.errors).toEqual(expected);
  });

  it('counts a number bound in days from today, today included', () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2024, 5, 15, 18, 30));
    expect(dateAnswer('15.06.2024', { maximum: 0 }).valid).toBe(true);
    expect(dateAnswer('16.06.2024', { maximum: 0 }).errors).toEqual([t.dateHasToBeBeforeX({ date: '16.06.2024' })]);
    expect(dateAnswer('14.06.2024', { minimum: -1 }).valid).toBe(true);
    expect(dateAnswer('13.06.2024', { minimum: -1 }).errors).toEqual([t.dateHasToBeAfterX({ date: '13.06.2024' })]);
  });

  it('takes the current year for a missing year when the screen has no tax year', () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2023, 0, 10));
    expect(dateAnswer('29.02.', { format: 'DD.MM.' }, {}).errors).toEqual([t.invalidDate()]);
  });

  it('shows the typed text with the date letters of the language and sends the normalised date', () => {
    expect(dateAnswer('5.3.2024')).toMatchObject({ value: '5.3.2024', submitValue: '05.03.2024' });
    expect(dateAnswer('DD.MM.YYYY').value).toBe('TT.MM.JJJJ');
    installTexts('en');
    expect(dateAnswer('DD.MM.YYYY').value).toBe('DD.MM.YYYY');
    installTexts('de');
  });

  it('reads the forms\' "generic" date as a full date', () => {
    expect(getPipeline({ type: 'date', format: 'generic' })('07.03.2021')).toMatchObject({
      submitValue: '07.03.2021',
      valid: true,
    });
    expect(getPipeline({ type: 'date', format: 'generic' })('hello').valid).toBe(false);
  });
});

describe('time spans', () => {
  const request: PipelineRequest = { type: 'timespan', from: { format: 'DD.MM.' }, to: { format: 'DD.MM.' } };
  const span = (from?: string, to?: string, year = 2024) => getPipeline(request, { year })({ from, to });

  it.each<[from: string | undefined, to: string | undefined, error: keyof BotTexts | undefined]>([
    ['01.03.', '01.03.', undefined],
    ['01.03.', '31.03.', undefined],
    ['02.03.', '01.03.', 'theBeginningOfTheTimespanStartsBeforeTheEnd'],
    [undefined, '01.03.', 'requiredStartDate'],
    ['30.02.', '01.03.', 'invalidStartDate'],
    ['01.03.', '', 'requiredEndDate'],
    ['01.03.', '32.03.', 'invalidEndDate'],
  ])('%j to %j', (from, to, error) => {
    expect(span(from, to).errors).toEqual(error ? [(t[error] as () => string)()] : []);
  });

  it('sends both normalised dates and shows both typed texts', () => {
    expect(span('1.3', '31.3')).toMatchObject({
      value: { from: '1.3', to: '31.3' },
      submitValue: { from: '01.03.', to: '31.03.' },
    });
    expect(getPipeline(request, { year: 2024 })(undefined).value).toEqual({ from: '', to: '' });
  });
});
