// Formatters a template may apply to a value: "{year|plusOne}". The same for both languages.
import { format, isValid, parseISO, setHours, startOfHour } from 'date-fns';

export type DateInput = Date | string | number;

function toDate(value: DateInput): Date {
  if (value instanceof Date) return value;
  return typeof value === 'string' ? parseISO(value) : new Date(value);
}

const DAY_MS = 24 * 60 * 60 * 1000;
const atNoon = (date: Date) => startOfHour(setHours(date, 12));

export const formatters = {
  /** The value read as a decimal integer, plus one. */
  plusOne: (value: string | number): number => Number.parseInt(String(value), 10) + 1,
  /** The date as DD.MM.YYYY. */
  formattedDate: (value: DateInput): string => {
    const date = toDate(value);
    return isValid(date) ? format(date, 'dd.MM.yyyy') : '';
  },
  /** Whole days from the date to today, both taken at noon, so clock changes do not shift the count. */
  diffInDays: (value: DateInput, today: Date = new Date()): number =>
    Math.round((atNoon(today).getTime() - atNoon(toDate(value)).getTime()) / DAY_MS),
} as const;

export type FormatterName = keyof typeof formatters;

export function isFormatterName(name: string): name is FormatterName {
  return Object.hasOwn(formatters, name);
}
