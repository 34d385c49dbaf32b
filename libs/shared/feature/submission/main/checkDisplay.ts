// What the quick check shows: its colour variant, which status text, and whether there are hints or tips.
import type { PlausibilityCheckWithStatus } from '../types/submission';

export type CheckVariant = 'brand' | 'danger' | 'warning' | 'success';

/** Keys of the status texts (catalogue section `PlausibilityCheck`). */
export type CheckStatusText =
  'pendingDescription' | 'checkManually' | 'hintsFoundDescription' | 'tipsFoundDescription' | 'allGoodDescription';

export interface CheckDisplay {
  status: PlausibilityCheckWithStatus['status'];
  variant: CheckVariant;
  /** A catalogue key, or the caller's own error text. */
  text: { key: CheckStatusText } | { own: string };
  hasHints: boolean;
  hasTips: boolean;
}

/** A missing check counts as pending; hints and tips count only for a successful check. */
export function plausibilityCheckDisplay(
  check: PlausibilityCheckWithStatus | undefined,
  errorText?: string,
): CheckDisplay {
  const status = check?.status ?? 'pending';
  const hasHints = status === 'success' && check!.hints.length > 0;
  const hasTips = status === 'success' && check!.tips.length > 0;
  const base = { status, hasHints, hasTips };
  if (status === 'pending') return { ...base, variant: 'brand', text: { key: 'pendingDescription' } };
  if (status === 'error')
    return { ...base, variant: 'danger', text: errorText ? { own: errorText } : { key: 'checkManually' } };
  if (hasHints) return { ...base, variant: 'warning', text: { key: 'hintsFoundDescription' } };
  if (hasTips) return { ...base, variant: 'success', text: { key: 'tipsFoundDescription' } };
  return { ...base, variant: 'success', text: { key: 'allGoodDescription' } };
}

/**
 * The check to show given the screen's own state: pending while the screen's preview runs, an error
 * while the screen has one, else the stored check.
 */
export function shownPlausibilityCheck(
  stored: PlausibilityCheckWithStatus | undefined,
  external: { pending?: boolean; errorText?: string },
): PlausibilityCheckWithStatus | undefined {
  if (external.pending) return { status: 'pending', hints: [], tips: [] };
  if (external.errorText) return { status: 'error', hints: [], tips: [] };
  return stored;
}
