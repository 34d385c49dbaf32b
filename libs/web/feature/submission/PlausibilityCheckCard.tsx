// The quick-check card of the review: requests the check when the year has none, shows its state
// and opens the result dialog when there is something to read.
import { useEffect, useMemo } from 'react';
import { useTranslation } from '@quorvanta/util';
import {
  plausibilityCheck,
  plausibilityCheckDisplay,
  shownPlausibilityCheck,
  usePlausibilityCheck,
  usePlausibilityCheckDelayed,
  type CheckDisplay,
} from '@quorvanta/feature/submission';
import { showDialog } from '@quorvanta/web-util';
import { CheckMascot } from './CheckMascot';
import { CheckProgress } from './CheckProgress';
import { PlausibilityCheckResultDialog } from './PlausibilityCheckDialogs';
import { useDelayedCheck } from './useDelayedCheck';

export function BetaTag() {
  return <span className="qv-beta-tag">{useTranslation().BetaTag.title()}</span>;
}

export function useCheckStatusText(display: CheckDisplay): string {
  const t = useTranslation().PlausibilityCheck;
  return 'own' in display.text ? display.text.own : t[display.text.key]();
}

/** Requests the year's check once when the store has none for it. */
export function useRequestedCheck(yearId: string | undefined) {
  const stored = usePlausibilityCheck(yearId);
  const missing = stored === undefined;
  useEffect(() => {
    if (yearId !== undefined && missing) void plausibilityCheck(yearId);
  }, [yearId, missing]);
  return stored;
}

export interface PlausibilityCheckCardProps {
  yearId: string;
  /** The screen's own work (the preview) is still running. */
  externalPending?: boolean;
  /** The screen's own failure, shown in place of the check. */
  externalError?: string;
  onExternalError?: () => void;
}

export function PlausibilityCheckCard({
  yearId,
  externalPending,
  externalError,
  onExternalError,
}: PlausibilityCheckCardProps) {
  const t = useTranslation().PlausibilityCheck;
  const stored = useRequestedCheck(yearId);
  const shown = useMemo(
    () => shownPlausibilityCheck(stored, { pending: externalPending, errorText: externalError }),
    [stored, externalPending, externalError],
  );
  const check = useDelayedCheck(shown, usePlausibilityCheckDelayed());
  const display = plausibilityCheckDisplay(check, externalError);
  const text = useCheckStatusText(display);

  const press = () => {
    if (display.status === 'error' && externalError && onExternalError) onExternalError();
    else if (display.hasHints || display.hasTips) void showDialog(<PlausibilityCheckResultDialog yearId={yearId} />);
  };
  const pressable =
    (display.status === 'error' && Boolean(externalError && onExternalError)) || display.hasHints || display.hasTips;

  const content = (
    <>
      <CheckMascot display={display} />
      <span className="qv-check-card__body">
        <span className="qv-check-card__head">
          <span className="qv-check-card__title">{t.cardTitle()}</span>
          <BetaTag />
        </span>
        <span className="qv-check-card__text" aria-live="polite">
          {text}
        </span>
        {display.status === 'pending' ? <CheckProgress /> : null}
        {display.hasHints ? (
          <span className="qv-check-badge qv-check-badge--warning">
            {t.hintsFound({ count: check!.hints.length })} <span aria-hidden="true">›</span>
          </span>
        ) : display.hasTips ? (
          <span className="qv-check-badge qv-check-badge--success">
            {t.tipsFound({ count: check!.tips.length })} <span aria-hidden="true">›</span>
          </span>
        ) : null}
      </span>
    </>
  );
  return pressable ? (
    <button type="button" className={`qv-check-card qv-check-card--${display.variant}`} onClick={press}>
      {content}
    </button>
  ) : (
    <div className={`qv-check-card qv-check-card--${display.variant}`}>{content}</div>
  );
}
