// Pieces every answer widget uses: the error box, the clear and send buttons, the focus on arrival and
// the keyboard hints of a text field.
import { useEffect, type InputHTMLAttributes, type RefObject } from 'react';
import { events, useTranslation } from '@quorvanta/util';
import type { BotRequest } from '@quorvanta/feature/chat';

export function AnswerError({ id, error }: { id?: string; error?: string }) {
  if (!error) return null;
  return (
    <p id={id} className="qv-answer__error" role="alert">
      {error}
    </p>
  );
}

export function ClearButton({ onClear }: { onClear(): void }) {
  const t = useTranslation().InputBar;
  return (
    <button type="button" className="qv-answer__clear" aria-label={t.clear()} onClick={onClear}>
      ×
    </button>
  );
}

/** Drawn as active while there is something to send; it can be pressed anyway, to show the error. */
export function SendButton({ active, busy, onClick }: { active: boolean; busy?: boolean; onClick?(): void }) {
  const t = useTranslation().InputBar;
  return (
    <button
      type={onClick ? 'button' : 'submit'}
      className={`qv-answer__send${active ? ' qv-answer__send--active' : ''}`}
      aria-label={t.send()}
      aria-busy={busy || undefined}
      onClick={onClick}
    >
      <svg viewBox="0 0 24 24" width="22" height="22" aria-hidden="true">
        <path d="M3 20.5 21 12 3 3.5l.01 6.6L15 12 3.01 13.9z" fill="currentColor" />
      </svg>
    </button>
  );
}

/** Focuses the field when the input bar has slid in (and at once when it is already there). */
export function useFocusOnArrival(field: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    field.current?.focus({ preventScroll: true });
    return events.on('inputBarAnimation.complete', () => field.current?.focus({ preventScroll: true }));
  }, [field]);
}

/** The keyboard and autofill hints of a text answer by its format. */
export function inputAttributesFor(request: BotRequest): InputHTMLAttributes<HTMLInputElement> {
  if (request.type === 'number') return { inputMode: 'decimal', autoComplete: 'off' };
  switch (request.format) {
    case 'email':
      return { type: 'email', inputMode: 'email', autoComplete: 'email' };
    case 'phone':
      return { type: 'tel', inputMode: 'tel', autoComplete: 'tel' };
    case 'zip':
      return { inputMode: 'numeric', autoComplete: 'postal-code' };
    case 'taxIdentificationNumber':
      return { inputMode: 'numeric', autoComplete: 'off' };
    case 'iban':
    case 'bic':
    case 'socialNumber':
      return { autoComplete: 'off', autoCapitalize: 'characters', spellCheck: false };
    default:
      return { autoComplete: 'off' };
  }
}
