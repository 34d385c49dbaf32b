import { describe, expect, it } from 'vitest';
import { DAY_MS, dismissalState, notificationKeys, sortByKind } from './rules';

describe('notification keys', () => {
  it.each([
    ['pending with a password', { state: 'pending', passwordSet: true }, false, ['email', 'passwordless']],
    ['pending, passwordless dismissed', { state: 'pending', passwordSet: true }, true, ['email']],
    ['confirmed with a password', { state: 'active', passwordSet: true }, false, ['passwordless']],
    ['confirmed, code-only account', { state: 'active', passwordSet: false }, false, []],
    ['anonymous', { state: 'temporary', passwordSet: false }, false, []],
  ])('%s', (_, user, passwordlessDismissed, keys) => {
    expect(notificationKeys({ user, passwordlessDismissed })).toEqual(keys);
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
