// The components of a date answer (day, month, year) and the rules that bind them together.

export type Part = 'day' | 'month' | 'year';
export type Parts = Partial<Record<Part, string>>;

export const LENGTH: Record<Part, number> = { day: 2, month: 2, year: 4 };
const LONG_MONTHS = new Set([1, 3, 5, 7, 8, 10, 12]);

/** The components of a date pattern in its order; without one: day, month, year. */
export function partsOf(format?: string): Part[] {
  if (!format) return ['day', 'month', 'year'];
  const parts = format
    .split('.')
    .map((piece): Part | undefined =>
      piece === 'DD' ? 'day' : piece === 'MM' ? 'month' : piece === 'YYYY' ? 'year' : undefined,
    )
    .filter((part): part is Part => part !== undefined);
  return parts.length ? parts : ['day', 'month', 'year'];
}

export const isLeapYear = (year: number) => (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;

/** Whether the month can hold the day (without a year: any year). */
export const monthHoldsDay = (month: number, day: number) =>
  day <= 29 ? true : day === 30 ? month !== 2 : LONG_MONTHS.has(month);

/** Clears what cannot go together: a month too short for the day, a year without 29 February. */
export function reconcile(parts: Parts): Parts {
  const next = { ...parts };
  const day = Number(next.day);
  const month = Number(next.month);
  if (next.day && next.month && !monthHoldsDay(month, day)) delete next.month;
  if (
    next.day &&
    next.month &&
    next.year?.length === 4 &&
    day === 29 &&
    Number(next.month) === 2 &&
    !isLeapYear(Number(next.year))
  )
    delete next.year;
  return next;
}

export const pad = (value: string | undefined, part: Part) =>
  value && part !== 'year' && value.length === 1 ? value.padStart(2, '0') : (value ?? '');

/** The text the pipeline reads: the components, single digits padded, joined with ".". */
export const joinParts = (order: Part[], parts: Parts) =>
  order.every((part) => !parts[part]) ? '' : order.map((part) => pad(parts[part], part)).join('.');

export function splitText(text: unknown, order: Part[]): Parts {
  if (typeof text !== 'string' || !text) return {};
  const pieces = text.split('.');
  return Object.fromEntries(order.map((part, i) => [part, pieces[i] ?? ''])) as Parts;
}

/** Typing moves on once the field is full, or when a day above 3 or a month above 1 is started. */
export const isComplete = (part: Part, value: string) =>
  value.length >= LENGTH[part] ||
  (part === 'day' && Number(value[0]) > 3) ||
  (part === 'month' && Number(value[0]) > 1);
