import { describe, expect, it } from 'vitest';
import { DAY_MS, dismissalState, notificationKeys, sortByKind } from './rules';

describe('notification keys', () => {
  const noYears: { year?: number; paymentStatus?: string }[] = [];
  it.each([
    ['pending with a password', { state: 'pending', passwordSet: true }, false, noYears, ['email', 'passwordless']],
    ['pending, passwordless dismissed', { state: 'pending', passwordSet: true }, true, noYears, ['email']],
    ['confirmed with a password', { state: 'active', passwordSet: true }, false, noYears, ['passwordless']],
    ['confirmed, code-only account', { state: 'active', passwordSet: false }, false, noYears, []],
    ['anonymous', { state: 'temporary', passwordSet: false }, false, noYears, []],
    [
      'payments of years, by kind before the account notices',
      { state: 'pending', passwordSet: true },
      false,
      [
        { year: 2025, paymentStatus: 'failed' },
        { year: 2024, paymentStatus: 'pay_later_ready' },
        { year: 2023, paymentStatus: 'done' },
        { year: 0, paymentStatus: 'failed' },
        { year: 2021, paymentStatus: 'pay_later_ready' },
      ],
      ['paymentReady-1', 'paymentReady-4', 'paymentFailed-0', 'email', 'passwordless'],
    ],
  ])('%s', (_, user, passwordlessDismissed, years, keys) => {
    expect(notificationKeys({ years, user, passwordlessDismissed })).toEqual(keys);
  });
});

it('sorts by the kind before the first "-"', () => {
  const keys = [
    'referral',
    'passwordless',
    'discount-0',
    'email',
    'paymentFailed-1',
    'paymentReady-0',
    'supportMessage',
  ];
  expect(sortByKind(keys.map((key) => ({ key }))).map(({ key }) => key)).toEqual([
    'supportMessage',
    'paymentReady-0',
    'paymentFailed-1',
    'email',
    'discount-0',
    'passwordless',
    'referral',
  ]);
});

describe('dismissal', () => {
  const now = 100 * DAY_MS;
  it.each([
    ['never dismissed', undefined, false, 'none'],
    ['29 days ago', now - 29 * DAY_MS, false, 'hidden'],
    ['31 days ago', now - 31 * DAY_MS, false, 'expired'],
    ['5 s ago with the debug flag', now - 5_000, true, 'hidden'],
    ['11 s ago with the debug flag', now - 11_000, true, 'expired'],
    ['unreadable entry', Number.NaN, false, 'none'],
  ])('%s: %s', (_, dismissedAt, debug, state) => {
    expect(dismissalState(dismissedAt, now, 30 * DAY_MS, debug)).toBe(state);
  });
});
