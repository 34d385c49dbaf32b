// Where the caret goes after a pipeline reformatted what the user typed: keep it behind the same
// characters, counting the blanks and separators the formatting inserted or removed before it.

/** Caret shift for `caret` (a position in `raw`) once `raw` is shown as `formatted`. */
export function caretCorrection(raw: string, formatted: string, caret: number): number {
  const difference = formatted.length - raw.length;
  if (difference === 0) return 0;
  let changes = 0;
  let j = 0;
  if (difference > 0) {
    // Characters were inserted: walk the formatted text, matching the raw text as far as it goes.
    for (let i = 0; i < caret; i++) {
      if (raw[j] === formatted[i]) j++;
      else changes++;
    }
    return Math.min(difference, changes);
  }
  // Characters were removed: walk the raw text; the formatted pointer moves on either way.
  for (let i = 0; i < caret; i++) {
    if (formatted[j] !== raw[i]) changes++;
    j++;
  }
  return -Math.min(-difference, changes);
}

/** Request types whose widgets place the caret themselves. */
export const SELF_PLACING_REQUEST_TYPES: ReadonlySet<string> = new Set(['date', 'timespan', 'address']);
