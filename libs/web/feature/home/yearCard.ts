// What a year's card on the home screen shows, as rules over the year record.
import type { Year } from '@quorvanta/feature/years';

export type YearCardState = 'open' | 'editing' | 'unsupported' | 'done';

/** A year with a submission is done whatever its status says. */
export function yearCardState(year: Pick<Year, 'status' | 'submission'>): YearCardState {
  if (year.submission) return 'done';
  switch (year.status) {
    case 'open':
      return 'open';
    case 'unsupported':
      return 'unsupported';
    case 'sent':
      return 'done';
    default:
      return 'editing';
  }
}

export const YEAR_TAG: Record<
  YearCardState,
  { key: 'start' | 'continue' | 'unsupported' | 'complete'; tone?: string }
> = {
  open: { key: 'start', tone: 'info' },
  editing: { key: 'continue', tone: 'warning' },
  unsupported: { key: 'unsupported' },
  done: { key: 'complete', tone: 'success' },
};

const DAY_MS = 24 * 60 * 60 * 1000;
const WEEK_MS = 7 * DAY_MS;
/** After this long the tax office counts as processing the return. */
const PROCESSING_AFTER_MS = 5 * DAY_MS;

export type SubmissionState = 'none' | 'waiting' | 'editing' | 'ready' | 'done';

export function submissionState(year: Pick<Year, 'submission' | 'assessment'>, now: number): SubmissionState {
  if (year.assessment) {
    const date = Date.parse(year.assessment.date ?? '');
    return Number.isFinite(date) && now - date < WEEK_MS ? 'ready' : 'done';
  }
  const sent = Date.parse(year.submission?.date ?? '');
  if (!Number.isFinite(sent)) return 'none';
  return now - sent >= PROCESSING_AFTER_MS ? 'editing' : 'waiting';
}

export type VastState = 'done' | 'waiting' | 'none';

export function vastState(status: string | undefined): VastState {
  if (status === 'complete' || status === 'used') return 'done';
  if (status === 'incomplete' || status === 'preview') return 'waiting';
  return 'none';
}

/** The amount a done year shows: the assessment's, else the sent one, else the running estimate. */
export const doneYearAmount = (year: Pick<Year, 'refund' | 'submission' | 'assessment'>): number =>
  year.assessment?.refund ?? year.submission?.refund ?? year.refund;

/** A done year's amount is "calculated" until its assessment is older than a week. */
export function doneYearLabel(year: Pick<Year, 'refund' | 'submission' | 'assessment'>, now: number) {
  if (submissionState(year, now) !== 'done') return 'calculated' as const;
  return doneYearAmount(year) >= 0 ? ('refund' as const) : ('result' as const);
}
