// Account-side records of the back end and the repairs the client applies to answers with known gaps.

export interface User {
  id: string;
  /** Empty before sign-in, "temporary" for an anonymous account, "pending" until the address is confirmed. */
  state: string;
  added: string;
  changed: string;
  email: string;
  newEmail: string;
  forename: string;
  surname: string;
  passwordSet: boolean;
  newsEmailNotifications: boolean;
  tipsEmailNotifications: boolean;
  remindersEmailNotifications: boolean;
  verification: 'unverified' | 'phone' | (string & {});
  language: 'de' | 'en';
  discounts: unknown[];
  vast: { requests: unknown[] };
  inviteCodeDisabled: boolean;
}

export const initialUser: User = {
  id: '',
  state: '',
  added: '',
  changed: '',
  email: '',
  newEmail: '',
  forename: '',
  surname: '',
  passwordSet: false,
  newsEmailNotifications: false,
  tipsEmailNotifications: false,
  remindersEmailNotifications: false,
  verification: 'unverified',
  language: 'de',
  discounts: [],
  vast: { requests: [] },
  inviteCodeDisabled: false,
};

/** Authenticated: the account has a state and is not an anonymous one. */
export function isAuthenticated(user: Pick<User, 'state'>): boolean {
  return Boolean(user.state) && user.state !== 'temporary';
}

/** A user as the back end may send it: lists it leaves out are added as empty ones. */
export function repairUser(
  user: Omit<User, 'discounts' | 'vast'> & { discounts?: unknown[]; vast?: { requests?: unknown[] } },
): User {
  return { ...user, discounts: user.discounts ?? [], vast: { ...user.vast, requests: user.vast?.requests ?? [] } };
}

export interface UserResponse {
  accessToken: string;
  refreshToken: string;
  user: User;
}

export interface DeviceEntry {
  id: string;
  [field: string]: unknown;
}

export interface UpdateConfig {
  /** "none", "forced", anything else: an optional update. */
  updateType: string;
  [field: string]: unknown;
}

export interface AutocompleteItem {
  id: string;
  /** The machine value an answer sends. */
  value?: string;
  valueText: string;
  title: string;
  subTitle: string;
  address?: unknown;
  final?: boolean;
}

export interface PaymentRequiredResponse {
  reasons: unknown[];
  discounts: unknown[];
  [field: string]: unknown;
}

export interface PayslipResponse {
  result?: Record<string, unknown>;
  error?: { code: string | number; message: string };
}

export interface InvitesResponse {
  invites: unknown[];
  previous: { invites: unknown[]; [field: string]: unknown };
  [field: string]: unknown;
}

export interface VastStatus {
  data: Record<string, unknown>;
  suggestions: Record<string, unknown>;
  [field: string]: unknown;
}

export interface PlaceAnswer {
  id: string;
  mainText: string;
  secondaryText: string;
  address?: unknown;
}

export interface SurveyQuestion {
  type: 'nps' | 'text' | 'singleSelect' | 'multipleChoice';
  [field: string]: unknown;
}

export interface SurveyRequest {
  questions: SurveyQuestion[];
  [field: string]: unknown;
}

/** Where an amount of the calculation comes from: the answer to one question of one task. */
export interface TaxCalculationSource {
  taskId: string;
  questionId: string;
}

/** One row of the itemised calculation; `value` absent means the row shows no amount. */
export interface TaxCalculationItem {
  label: string;
  value?: number;
  description?: string;
  info?: string;
  operation?: 'addition' | 'subtraction';
  isSum?: boolean;
  isImportant?: boolean;
  isStatic?: boolean;
  items?: TaxCalculationItem[];
  /** The answers behind a leaf row (task-based years only). */
  sources?: TaxCalculationSource[];
}

export interface TaxCalculationResponse {
  sections: { label: string; items: TaxCalculationItem[] }[];
}
