import { describe, expect, it } from 'vitest';
import type { Year } from '@quorvanta/feature/years';
import { doneYearLabel, submissionState, vastState, yearCardState } from './yearCard';

const DAY = 24 * 60 * 60 * 1000;
const now = Date.parse('2026-06-15T12:00:00Z');
const daysAgo = (days: number) => new Date(now - days * DAY).toISOString();
const submission = (days: number) => ({ id: 's', date: daysAgo(days), refund: 100 });

describe('year cards', () => {
  it.each<[string, Pick<Year, 'status' | 'submission'>, string]>([
    ['open', { status: 'open' }, 'open'],
    ['editing', { status: 'editing' }, 'editing'],
    ['ready', { status: 'ready' }, 'editing'],
    ['unsupported', { status: 'unsupported' }, 'unsupported'],
    ['sent', { status: 'sent' }, 'done'],
    ['editing again after a submission', { status: 'editing', submission: submission(1) }, 'done'],
  ])('state of a year %s', (_, year, state) => {
    expect(yearCardState(year)).toBe(state);
  });

  it.each<[string, Pick<Year, 'submission' | 'assessment'>, string]>([
    ['nothing sent', {}, 'none'],
    ['sent 3 days ago', { submission: submission(3) }, 'waiting'],
    ['sent 6 days ago', { submission: submission(6) }, 'editing'],
    ['assessed 2 days ago', { submission: submission(30), assessment: { date: daysAgo(2) } }, 'ready'],
    ['assessed 8 days ago', { submission: submission(30), assessment: { date: daysAgo(8) } }, 'done'],
  ])('submission line when %s', (_, year, state) => {
    expect(submissionState(year, now)).toBe(state);
  });

  it.each([
    ['complete', 'done'],
    ['used', 'done'],
    ['incomplete', 'waiting'],
    ['preview', 'waiting'],
    ['none', 'none'],
    [undefined, 'none'],
  ])('data retrieval %s', (status, state) => {
    expect(vastState(status)).toBe(state);
  });

  it.each<[string, Pick<Year, 'refund' | 'submission' | 'assessment'>, string]>([
    ['sent, no assessment', { refund: 5, submission: submission(10) }, 'calculated'],
    [
      'a fresh assessment',
      { refund: 5, submission: submission(10), assessment: { date: daysAgo(2), refund: 9 } },
      'calculated',
    ],
    [
      'an old assessment with a refund',
      { refund: 5, submission: submission(30), assessment: { date: daysAgo(9), refund: 0 } },
      'refund',
    ],
    [
      'an old assessment with a back payment',
      { refund: 5, submission: submission(30), assessment: { date: daysAgo(9), refund: -3 } },
      'result',
    ],
  ])('label of a done year with %s', (_, year, label) => {
    expect(doneYearLabel(year, now)).toBe(label);
  });
});
