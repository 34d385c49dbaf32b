// Error display of a form field: errors show once the field was left, or when the form asks for all.
import { useCallback, useState, type RefObject } from 'react';

export interface TextInputAttributes {
  /** The field's error is displayed. */
  showError: boolean;
  /** Displayed and not valid. */
  invalid: boolean;
  /** Marks the field touched (on blur). */
  setTouched(): void;
  setUntouched(): void;
  /** Moves the focus to the next field (on Enter). */
  focusHandler(): void;
}

export function useTextInputAttributes(
  valid: boolean,
  showErrors: boolean,
  next?: RefObject<HTMLElement | null>,
): TextInputAttributes {
  const [touched, setTouchedState] = useState(false);
  const showError = touched || showErrors;
  const setTouched = useCallback(() => setTouchedState(true), []);
  const setUntouched = useCallback(() => setTouchedState(false), []);
  const focusHandler = useCallback(() => next?.current?.focus(), [next]);
  return { showError, invalid: showError && !valid, setTouched, setUntouched, focusHandler };
}
