import { describe, expect, it } from 'vitest';
import { caretCorrection } from './caret';

// IBAN grouped by four: the pipeline shows "DE12 3456 78…".
describe('caret correction after reformatting', () => {
  it.each([
    {
      name: 'a digit typed right after a complete group moves behind the inserted blank',
      raw: 'DE12 34567',
      formatted: 'DE12 3456 7',
      caret: 10,
      expected: 1,
    },
    {
      name: 'a digit typed inside a group that regroups with the same length stays put',
      raw: 'DE12 93456 78',
      formatted: 'DE12 9345 678',
      caret: 6,
      expected: 0,
    },
    {
      name: 'deleting the blank before the last group gives back the same text; the caret stays before the blank',
      raw: 'DE12 345678',
      formatted: 'DE12 3456 78',
      caret: 9,
      expected: 0,
    },
    {
      name: 'blanks inserted behind the caret do not move it',
      raw: 'DE1234567',
      formatted: 'DE12 3456 7',
      caret: 2,
      expected: 0,
    },
    {
      name: 'only blanks within the old caret position of the formatted text count (a paste at the end)',
      raw: 'DE1234567',
      formatted: 'DE12 3456 7',
      caret: 9,
      expected: 1,
    },
    {
      name: 'a removed doubled blank moves the caret back by one',
      raw: 'DE12  3456',
      formatted: 'DE12 3456',
      caret: 10,
      expected: -1,
    },
    {
      name: 'no change leaves the caret',
      raw: 'DE12 3456',
      formatted: 'DE12 3456',
      caret: 4,
      expected: 0,
    },
    {
      name: 'the correction never exceeds the length difference',
      raw: 'ab',
      formatted: 'xyzab',
      caret: 2,
      expected: 2,
    },
  ])('$name', ({ raw, formatted, caret, expected }) => {
    expect(caretCorrection(raw, formatted, caret)).toBe(expected);
  });
});
