// Pieces the batch and data reactions share: the round accept and deny buttons, and the small mark of
// the decision at a bubble's corner, which flies there from the button that was pressed.
import { forwardRef, useLayoutEffect, useRef, type ButtonHTMLAttributes, type RefObject } from 'react';
import { useAnimationDuration } from '@quorvanta/design-system';
import { pauseMessageAnimation } from '@quorvanta/feature/chat';
import './reactions.css';

export type Decision = 'accepted' | 'denied';

const FLIGHT_MS = 450;

export function DecisionIcon({ decision }: { decision: Decision }) {
  return (
    <svg viewBox="0 0 24 24" width="1em" height="1em" aria-hidden="true" focusable="false">
      {decision === 'accepted' ? (
        <path d="m4.5 12.5 5 5 10-11" fill="none" stroke="currentColor" strokeWidth="2.6" strokeLinecap="round" />
      ) : (
        <path d="m6 6 12 12M18 6 6 18" fill="none" stroke="currentColor" strokeWidth="2.6" strokeLinecap="round" />
      )}
    </svg>
  );
}

interface DecisionButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  decision: Decision;
  label: string;
}

/** A round button that accepts (a check) or denies (a cross, drawn as dangerous). */
export const DecisionButton = forwardRef<HTMLButtonElement, DecisionButtonProps>(function DecisionButton(
  { decision, label, className, ...rest },
  ref,
) {
  return (
    <button
      {...rest}
      ref={ref}
      type="button"
      className={`qv-decision qv-decision--${decision}${className ? ` ${className}` : ''}`}
      aria-label={label}
      title={label}
    >
      <DecisionIcon decision={decision} />
    </button>
  );
});

export interface DecisionMarkProps {
  decision: Decision;
  label: string;
  /** Drawn in the partner colour (an accepted decision about the partner's data). */
  partner?: boolean;
  /** Where the pressed button was: the mark flies from there to its corner. */
  flyFrom?: DOMRect;
  /** Without it the mark only shows the decision. */
  onClick?: () => void;
}

/**
 * The decision at the bottom-right corner of a bubble. While it flies in, new messages wait, so the
 * answer does not jump away under it.
 */
export function DecisionMark({ decision, label, partner, flyFrom, onClick }: DecisionMarkProps) {
  const mark = useRef<HTMLElement>(null);
  const duration = useAnimationDuration(FLIGHT_MS);
  useLayoutEffect(() => {
    const element = mark.current;
    if (!flyFrom || !element || !duration || typeof element.animate !== 'function') return undefined;
    const to = element.getBoundingClientRect();
    if (!to.width) return undefined;
    const hold = pauseMessageAnimation();
    const start = `translate(${flyFrom.left - to.left}px, ${flyFrom.top - to.top}px) scale(${flyFrom.width / to.width})`;
    const flight = element.animate([{ transform: start }, { transform: 'none' }], {
      duration,
      easing: 'cubic-bezier(0.2, 0.9, 0.3, 1)',
    });
    flight.finished.then(hold.release, hold.release);
    return () => {
      flight.cancel();
      hold.release();
    };
  }, [flyFrom, duration]);
  const className = `qv-decision qv-decision--${decision} qv-decision--mark${partner ? ' qv-decision--partner' : ''}`;
  if (!onClick)
    return (
      <span ref={mark} className={className} role="img" aria-label={label}>
        <DecisionIcon decision={decision} />
      </span>
    );
  return (
    <button
      ref={mark as RefObject<HTMLButtonElement>}
      type="button"
      className={className}
      aria-label={label}
      title={label}
      onClick={onClick}
    >
      <DecisionIcon decision={decision} />
    </button>
  );
}
