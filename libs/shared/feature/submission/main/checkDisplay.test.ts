import { describe, expect, it } from 'vitest';
import type { PlausibilityCheckWithStatus } from '../types/submission';
import { plausibilityCheckDisplay, shownPlausibilityCheck } from './checkDisplay';

const issue = { title: 't', description: 'd', references: [] };
const check = (status: PlausibilityCheckWithStatus['status'], hints = 0, tips = 0): PlausibilityCheckWithStatus => ({
  status,
  hints: Array(hints).fill(issue),
  tips: Array(tips).fill(issue),
});

describe('the quick check on screen', () => {
  it.each([
    ['no check yet', undefined, undefined, 'brand', { key: 'pendingDescription' }, false, false],
    ['a running check', check('pending'), undefined, 'brand', { key: 'pendingDescription' }, false, false],
    ['a failed check', check('error'), undefined, 'danger', { key: 'checkManually' }, false, false],
    [
      'a failed check with the screen’s text',
      check('error'),
      'Verbindung',
      'danger',
      { own: 'Verbindung' },
      false,
      false,
    ],
    ['hints and tips', check('success', 2, 1), undefined, 'warning', { key: 'hintsFoundDescription' }, true, true],
    ['only tips', check('success', 0, 3), undefined, 'success', { key: 'tipsFoundDescription' }, false, true],
    ['nothing found', check('success'), undefined, 'success', { key: 'allGoodDescription' }, false, false],
  ] as const)('%s', (_, shown, errorText, variant, text, hasHints, hasTips) => {
    expect(plausibilityCheckDisplay(shown, errorText)).toMatchObject({ variant, text, hasHints, hasTips });
  });

  it.each([
    ['the screen’s preview runs', { pending: true, errorText: 'x' }, 'pending'],
    ['the screen has an error', { errorText: 'x' }, 'error'],
    ['the screen is idle', {}, 'success'],
  ])('shows the stored check unless %s', (_, external, status) => {
    expect(shownPlausibilityCheck(check('success', 1), external)?.status).toBe(status);
  });
});
