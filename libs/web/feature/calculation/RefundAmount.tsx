// The refund estimate as it is shown everywhere: labelled by its sign, the amount without sign, in the
// success colour from 0 up and the danger colour below, counting to a new value instead of jumping.
import { useEffect, useRef, useState } from 'react';
import { useAnimationDuration } from '@quorvanta/design-system';
import { euro, useTranslation } from '@quorvanta/util';

const COUNT_MS = 600;

/** The value shown while it counts from the previous one to `target`. */
export function useCountingValue(target: number): number {
  const duration = useAnimationDuration(COUNT_MS);
  const [shown, setShown] = useState(target);
  const from = useRef(target);
  useEffect(() => {
    const start = from.current;
    if (duration <= 0 || start === target) {
      from.current = target;
      setShown(target);
      return undefined;
    }
    const began = performance.now();
    let frame = requestAnimationFrame(function step(now) {
      const progress = Math.min(1, (now - began) / duration);
      const value = start + (target - start) * (1 - Math.pow(1 - progress, 3));
      from.current = progress === 1 ? target : value;
      setShown(progress === 1 ? target : Math.round(value * 100) / 100);
      if (progress < 1) frame = requestAnimationFrame(step);
    });
    return () => cancelAnimationFrame(frame);
  }, [target, duration]);
  return shown;
}

const refundTone = (value: number) => (value < 0 ? 'back-payment' : 'refund');

export interface RefundAmountProps {
  value: number;
  /** Shows the sign's label ("Rückerstattung" / "Nachzahlung") before the amount. */
  labelled?: boolean;
  className?: string;
}

export function RefundAmount({ value, labelled, className }: RefundAmountProps) {
  const t = useTranslation().useAnimatedRefund;
  const shown = useCountingValue(value);
  return (
    <span className={`qv-refund qv-refund--${refundTone(value)} ${className ?? ''}`}>
      {labelled ? <span className="qv-refund__label">{value < 0 ? t.backPay() : t.refund()}</span> : null}
      <span className="qv-refund__amount" data-value={value}>
        {euro(Math.abs(shown))}
      </span>
    </span>
  );
}
