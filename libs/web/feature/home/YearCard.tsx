// One tax year on the home screen: its highlight, number, state and, by state, its data retrieval,
// result or progress. Pressing it opens the year where the user left off.
import { Markdown } from '@quorvanta/design-system';
import { useTranslation } from '@quorvanta/util';
import type { Year } from '@quorvanta/feature/years';
import { RefundAmount } from '@quorvanta/web-feature/calculation';
import {
  YEAR_TAG,
  doneYearAmount,
  doneYearLabel,
  submissionState,
  vastState,
  yearCardState,
  type VastState,
} from './yearCard';

const SUBMISSION_LINE = {
  waiting: 'waitingForTaxOffice',
  editing: 'taxOfficeIsProcessing',
  ready: 'yourAssessmentIsReady',
} as const;

const VAST_TEXT: Record<VastState, 'available' | 'missing' | 'inactive'> = {
  done: 'available',
  waiting: 'missing',
  none: 'inactive',
};

export function YearCard({ year, onOpen }: { year: Year; onOpen(): void }) {
  const t = useTranslation().TaxYear;
  const now = Date.now();
  const state = yearCardState(year);
  const tag = YEAR_TAG[state];
  const submission = submissionState(year, now);
  const vast = vastState(year.vastDocumentsStatus);
  const preview = year.scope !== 'production';
  const faintNumber = preview && !(year.scope === 'production' && year.year > 0);
  const vastLine = (
    <span className="qv-year-card__fact">
      <span className="qv-year-card__fact-label">{t.data()}</span>
      <span>
        {vast === 'done' ? '✓ ' : ''}
        {t[VAST_TEXT[vast]]()}
      </span>
    </span>
  );
  return (
    <div className="qv-year-card-frame">
      {year.info ? (
        <div className={`qv-year-card__info qv-year-card__info--${year.info.variant}`}>
          <Markdown inline source={year.info.content} />
        </div>
      ) : null}
      <button type="button" className={`qv-year-card qv-year-card--${state}`} data-year-id={year.id} onClick={onOpen}>
        {preview ? (
          <span className="qv-year-card__title">
            {year.title} <span className="qv-chip">{year.scope}</span>
          </span>
        ) : null}
        {submission !== 'none' && submission !== 'done' ? (
          <span className="qv-year-card__submission">{t[SUBMISSION_LINE[submission]]()}</span>
        ) : null}
        <span className={`qv-year-card__number${faintNumber ? ' qv-year-card__number--faint' : ''}`}>
          {faintNumber ? '0000' : year.year}
        </span>
        {state === 'open' ? vastLine : null}
        {state === 'done' ? (
          <span className="qv-year-card__fact">
            <span className="qv-year-card__fact-label">{t[doneYearLabel(year, now)]()}</span>
            <RefundAmount value={doneYearAmount(year)} />
          </span>
        ) : null}
        <span className={`qv-chip${tag.tone ? ` qv-chip--${tag.tone}` : ''}`}>{t[tag.key]()}</span>
        {state === 'editing' ? (
          <span className="qv-year-card__footer">
            {vastLine}
            <span className="qv-year-card__fact">
              <span className="qv-year-card__fact-label">{t.calculated()}</span>
              <RefundAmount value={year.refund} />
            </span>
            {year.progress?.total ? (
              <span className="qv-year-card__fact">
                <span className="qv-year-card__fact-label">{t.tasks()}</span>
                <span>
                  {year.progress.finished ?? 0} / {year.progress.total}
                </span>
              </span>
            ) : null}
          </span>
        ) : null}
      </button>
    </div>
  );
}
