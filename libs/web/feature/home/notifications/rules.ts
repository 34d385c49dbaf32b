// Which notifications want the user's attention, in which order, and how long a dismissal lasts.

/** Kinds in the order they are shown; kinds this client never produces keep their place. */
export const NOTIFICATION_ORDER = [
  'supportMessage',
  'paymentReady',
  'paymentFailed',
  'email',
  'update',
  'vast.unlock',
  'discount',
  'passwordless',
  'referral',
  'vast',
] as const;

export type NotificationKind = (typeof NOTIFICATION_ORDER)[number];

/** The kind is the key up to its first "-" ("paymentReady-2" is a "paymentReady"). */
export const kindOfKey = (key: string): string => key.split('-')[0];

export function sortByKind<T extends { key: string }>(notifications: readonly T[]): T[] {
  const place = (key: string) => (NOTIFICATION_ORDER as readonly string[]).indexOf(kindOfKey(key));
  return [...notifications].sort((a, b) => place(a.key) - place(b.key));
}

export const DAY_MS = 24 * 60 * 60 * 1000;
/** With the debug flag every dismissal lasts this long, so it can be tried out. */
export const DEBUG_DISMISSAL_MS = 10_000;

export const DISMISSAL_TIMEOUTS = {
  passwordless: 30 * DAY_MS,
} as const;

/** "hidden" while a dismissal is younger than its timeout; "expired" when the stored entry should go. */
export function dismissalState(
  dismissedAt: number | undefined,
  now: number,
  timeoutMs: number,
  debug: boolean,
): 'none' | 'hidden' | 'expired' {
  if (dismissedAt === undefined || !Number.isFinite(dismissedAt)) return 'none';
  return now - dismissedAt < (debug ? DEBUG_DISMISSAL_MS : timeoutMs) ? 'hidden' : 'expired';
}

export interface NotificationInputs {
  /** The years in the order of the list; only the tax year and the payment status are read. */
  years: readonly { year?: number; paymentStatus?: string }[];
  user: { state: string; passwordSet: boolean };
  passwordlessDismissed: boolean;
}

/**
 * The keys of the notifications this client can compute from what it holds now: open or failed payments
 * of years ("paymentReady-" / "paymentFailed-" and the year's position), the e-mail confirmation and the
 * passwordless sign-in. Discount, referral and support notices join with their features.
 */
export function notificationKeys({ years, user, passwordlessDismissed }: NotificationInputs): string[] {
  const keys: string[] = [];
  years.forEach((year, position) => {
    if (!year.year) return;
    if (year.paymentStatus === 'failed') keys.push(`paymentFailed-${position}`);
    else if (year.paymentStatus === 'pay_later_ready') keys.push(`paymentReady-${position}`);
  });
  if (user.state === 'pending') keys.push('email');
  if (user.passwordSet && !passwordlessDismissed) keys.push('passwordless');
  return sortByKind(keys.map((key) => ({ key }))).map(({ key }) => key);
}

/** The position in the years list a payment key names. */
export const yearPositionOfKey = (key: string): number => Number(key.slice(key.indexOf('-') + 1));
