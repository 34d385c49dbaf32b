import { describe, expect, it } from 'vitest';
import { euro, formatNumberInput, numberFormat } from './numbers';
import { iban, socialId } from './masks';

const NBSP = '\u00a0';

describe('euro', () => {
  it.each([
    [0, `0,00${NBSP}€`],
    [1234.5, `1.234,50${NBSP}€`],
    [-1234.567, `-1.234,57${NBSP}€`],
    [1000000, `1.000.000,00${NBSP}€`],
    ['1.234,5', `1.234,50${NBSP}€`],
    [Number.NaN, `0,00${NBSP}€`],
    ['kein Betrag', `0,00${NBSP}€`],
  ])('%s is shown as %s', (amount, expected) => {
    expect(euro(amount)).toBe(expected);
  });

  it('leaves out the blank and the euro sign on request', () => {
    expect(euro(-5.1, true)).toBe('-5,10');
  });
});

describe('numberFormat', () => {
  it.each([
    [2, 1234.5, '1.234,50'],
    [0, 1234.5, '1.235'],
    [1, -0.25, '-0,3'],
    [2, '1.234,5', '1.234,50'],
    [2, '-12,345', '-12,35'],
    [2, 'abc', '0,00'],
    [2, '', '0,00'],
    [2, null, '0,00'],
    [3, Number.POSITIVE_INFINITY, '0,000'],
  ])('with %i decimals formats %s as %s', (decimals, value, expected) => {
    expect(numberFormat(decimals).format(value)).toBe(expected);
  });

  it('keeps one formatter per number of decimals', () => {
    expect(numberFormat(2)).toBe(numberFormat(2));
    expect(numberFormat(2)).not.toBe(numberFormat(3));
  });
});

describe('formatNumberInput', () => {
  it.each([
    [2, 1234.5, '1.234,5'],
    [2, 1234.567, '1.234,57'],
    [0, 12.5, '13'],
    [2, -3, '-3'],
    [2, '12,3 getippt', '12,3 getippt'],
    [2, undefined, ''],
    [2, null, ''],
  ])('with at most %i decimals formats %s as "%s"', (decimals, value, expected) => {
    expect(formatNumberInput(decimals)(value)).toBe(expected);
  });
});

describe('masks', () => {
  it.each([
    ['de89370400440532013000', 'DE89 3704 0044 0532 0130 00'],
    ['DE89 3704 0044 05', 'DE89 3704 0044 05'],
    ['de 89', 'DE89'],
    ['DE8937', 'DE89 37'],
    ['GB82WEST12345698765432', 'GB82 WEST 1234 5698 7654 32'],
    ['', ''],
  ])('iban(%s) is %s', (value, expected) => {
    expect(iban(value)).toBe(expected);
  });

  it.each([
    ['65170839j003', '65 170839 J 00 3'],
    ['65 170839 J', '65 170839 J'],
    ['65', '65'],
  ])('socialId(%s) is %s', (value, expected) => {
    expect(socialId(value)).toBe(expected);
  });
});
