// Keeps the caret where the user typed when the answer pipeline reformats the field's text.
import { useCallback, useLayoutEffect, useRef, type RefObject } from 'react';
import { caretCorrection, SELF_PLACING_REQUEST_TYPES } from '@quorvanta/web-util';

type TextField = HTMLInputElement | HTMLTextAreaElement;

/**
 * Answers the change handler to call with the raw text and caret of every edit. `setValue` runs the
 * pipeline and shows the formatted text; the caret is corrected once the field shows it.
 */
export function usePipelineCursorPositioning(
  requestType: string,
  field: RefObject<TextField | null>,
  value: string,
  setValue: (raw: string) => void,
): (raw: string, caret: number | null) => void {
  const pending = useRef<{ raw: string; caret: number } | null>(null);

  const place = useCallback(() => {
    const change = pending.current;
    const element = field.current;
    if (!change || !element) return;
    pending.current = null;
    const caret = change.caret + caretCorrection(change.raw, element.value, change.caret);
    element.setSelectionRange(caret, caret);
  }, [field]);

  // After a render that shows the formatted text.
  useLayoutEffect(place);

  return useCallback(
    (raw: string, caret: number | null) => {
      if (!SELF_PLACING_REQUEST_TYPES.has(requestType) && caret !== null) pending.current = { raw, caret };
      setValue(raw);
      // When the formatted text equals the shown one nothing renders; the field is reset to it right after this handler.
      queueMicrotask(place);
    },
    [requestType, setValue, place],
  );
}
