// The title of a legacy year's chat: the refund, counting up to its amount, with the tax year under it,
// and the progress through the chat's sections.
import { useEffect, useState } from 'react';
import { useActiveYearNumber, useRefund } from '@quorvanta/feature/legacy-modern-bridge';
import { useChatProgress } from '@quorvanta/sdk';
import { euro, useTranslation } from '@quorvanta/util';

const COUNT_MS = 1000;

/** Counts from 0 to `target` over a second, then follows it. */
function useCountUp(target: number): number {
  const [shown, setShown] = useState(0);
  useEffect(() => {
    const start = performance.now();
    let frame = 0;
    const step = (now: number) => {
      const share = Math.min(1, (now - start) / COUNT_MS);
      setShown(Math.round(target * share * 100) / 100);
      if (share < 1) frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [target]);
  return shown;
}

export function LegacyTitle({ fallback }: { fallback: string }) {
  const t = useTranslation().ChatHeader;
  const refund = useRefund();
  const year = useActiveYearNumber();
  const shown = useCountUp(refund ?? 0);
  if (refund === undefined) return <>{fallback}</>;
  const tone = refund > 0 ? 'positive' : refund < 0 ? 'negative' : 'neutral';
  return (
    <span className="qv-legacy-title">
      <span className={`qv-legacy-title__amount qv-legacy-title__amount--${tone}`} aria-live="polite">
        {euro(shown)}
      </span>
      <span className="qv-legacy-title__sub">
        {refund < 0 ? t.backPay() : t.refund()}
        {year !== undefined ? ` ${year}` : ''}
      </span>
    </span>
  );
}

/** The sections as segments, each filled as far as the chat got in it. */
export function ChatProgressBar() {
  const t = useTranslation().ChatHeader;
  const { sections, progress, max } = useChatProgress();
  if (sections.length === 0) return null;
  return (
    <div
      className="qv-progress"
      role="progressbar"
      aria-label={t.progress()}
      aria-valuemin={0}
      aria-valuemax={max}
      aria-valuenow={Math.min(progress, max)}
    >
      {sections.map((entry) => (
        <span
          key={entry.section.id}
          className={`qv-progress__segment qv-progress__segment--${entry.state}`}
          style={{ flexGrow: Math.max(1, entry.size) }}
          title={entry.section.title}
        >
          <span className="qv-progress__fill" style={{ width: `${Math.round(Math.min(1, entry.progress) * 100)}%` }} />
        </span>
      ))}
    </div>
  );
}
