import { beforeAll, describe, expect, it } from 'vitest';
import { getPipeline } from './getPipeline';
import { numberParser } from './number';
import type { BotTexts } from './pipeline/texts';
import type { PipelineRequest } from './requests';
import { installTexts } from './testTexts';

let t: BotTexts;
beforeAll(() => {
  t = installTexts('de');
});

describe('reading German number notation', () => {
  it.each<[input: string | number, decimals: number, shown: string, sent: number | undefined]>([
    ['1.234,56', 2, '1.234,56', 1234.56],
    ['1.5', 2, '15', 15],
    ['12.', 2, '12,', 12],
    ['12,', 2, '12,', 12],
    ['1,239', 2, '1,23', 1.23],
    ['1,50', 2, '1,50', 1.5],
    ['1,5', 2, '1,5', 1.5],
    ['12345678901', 2, '1.234.567.890', 1234567890],
    ['-1234567890', 2, '-123.456.789', -123456789],
    ['1.000.000', 2, '1.000.000', 1000000],
    ['  2 500 € ', 2, '2.500', 2500],
    ['1,2,3', 2, '1,2', 1.2],
    ['12,5', 0, '12', 12],
    ['', 2, '', undefined],
    ['abc', 2, '', undefined],
    ['1-2', 2, '', undefined],
    [1234.5, 2, '1.234,5', 1234.5],
    [-7, 2, '-7', -7],
  ])('%j with %i decimals shows %j and sends %j', (input, decimals, shown, sent) => {
    expect(numberParser(decimals)(input)).toEqual({ raw: shown, submit: sent });
  });

  it('shows a lone minus only while negatives are allowed', () => {
    expect(numberParser(2)('-').raw).toBe('-');
    expect(numberParser(2, { type: 'number', minimum: -5 })('-').raw).toBe('-');
    expect(numberParser(2, { type: 'number', minimum: 0 })('-').raw).toBe('');
  });
});

describe('number answers', () => {
  const run = (input: unknown, fields: Partial<PipelineRequest> = {}) =>
    getPipeline({ type: 'number', ...fields })(input);

  it.each<[input: string, fields: Partial<PipelineRequest>, error: keyof BotTexts | undefined]>([
    ['12,5', {}, 'onlyIntegersAllowed'],
    ['12,5', { decimals: 2 }, undefined],
    ['12', {}, undefined],
    ['-', {}, 'noValidNumber'],
    ['-', { minimum: 0 }, 'requiredField'],
    ['', {}, 'requiredField'],
    ['0', { minimum: 0 }, undefined],
    ['0', { minimum: 1 }, 'numberTooSmall'],
    ['100', { maximum: 100 }, undefined],
    ['100,01', { maximum: 100, decimals: 2 }, 'numberTooBig'],
    ['-3', { minimum: -3 }, undefined],
  ])('%j under %j', (input, fields, error) => {
    expect(run(input, fields).errors).toEqual(error ? [(t[error] as () => string)()] : []);
  });

  it('shows the display text and sends the number', () => {
    expect(run('1.234,5', { decimals: 2 })).toMatchObject({ value: '1.234,5', submitValue: 1234.5, valid: true });
    expect(run(2500)).toMatchObject({ value: '2.500', submitValue: 2500 });
  });
});
