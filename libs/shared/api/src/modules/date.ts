// Dates typed against a pattern of "DD", "MM" and "YYYY" (for example "DD.MM.YYYY", "DD.MM.", "MM.YYYY").
import { addDays, format, isAfter, isBefore, isExists, startOfDay, subDays } from 'date-fns';
import { property, serial } from './pipeline/decorators';
import { createPipeline } from './pipeline/pipeline';
import { serverCheck } from './pipeline/serverCheck';
import { botText, texts, type BotTexts } from './pipeline/texts';
import type { AnyValidator, PipelineContext, ValidationPipelineGenerator } from './pipeline/types';
import type { PipelineRequest } from './requests';

export interface ParsedDate {
  date?: Date;
  /** Every component of the pattern was typed. */
  complete: boolean;
  /** The typed text. */
  formatted: string;
  /** The normalised text, only for a valid date. */
  submit?: string;
}

export interface DateDefaults {
  year: number;
  month: number;
  day: number;
}

const TOKENS = { year: 'YYYY', month: 'MM', day: 'DD' } as const;
type Component = keyof typeof TOKENS;
const COMPONENTS: Component[] = ['year', 'month', 'day'];

const DEFAULT_PATTERN = 'DD.MM.YYYY';
const SHOWN_FORMAT = 'dd.MM.yyyy';
const EARLIEST = new Date(1900, 0, 1);
const LATEST = new Date(2099, 11, 31);

export function patternSeparator(pattern: string): string {
  return /[^DMY]+/.exec(pattern)?.[0] ?? '.';
}

function readPiece(piece: string | undefined): number | null | undefined {
  if (piece === undefined || piece.trim() === '') return undefined;
  const digits = /^\d+/.exec(piece.trim());
  return digits ? Number(digits[0]) : null;
}

/** A pattern naming none of the components (the forms' "generic") means the usual full date. */
function datePattern(format: string | undefined): string {
  const tokens = format ? format.split(patternSeparator(format)) : [];
  const known: readonly string[] = Object.values(TOKENS);
  return format && tokens.some((token) => known.includes(token)) ? format : DEFAULT_PATTERN;
}

/** Reads `value` against `pattern`; components the pattern lacks take the defaults. */
export function parseDate(
  value: string | null | undefined,
  pattern: string | undefined,
  defaults: DateDefaults,
): ParsedDate {
  const formatted = value ?? '';
  const usable = datePattern(pattern);
  const separator = patternSeparator(usable);
  const tokens = usable.split(separator);
  const pieces = formatted.split(separator);

  const read = {} as Record<Component, number | null>;
  for (const component of COMPONENTS) {
    const position = tokens.indexOf(TOKENS[component]);
    if (position < 0) {
      read[component] = defaults[component];
      continue;
    }
    const number = readPiece(pieces[position]);
    if (number === undefined) return { complete: false, formatted };
    read[component] = number;
  }
  const { year, month, day } = read;
  if (year === null || month === null || day === null || !isExists(year, month - 1, day)) {
    return { complete: true, formatted };
  }

  const shown = tokens.map((token) => {
    const component = COMPONENTS.find((candidate) => TOKENS[candidate] === token);
    return component ? String(read[component]).padStart(token.length, '0') : token;
  });
  return { date: new Date(year, month - 1, day), complete: true, formatted, submit: shown.join(separator) };
}

function taxYear(context: PipelineContext): number {
  return context.year ?? new Date().getFullYear();
}

/** A bound: absent, a number of days from today, or a date text in the question's pattern. */
function bound(limit: number | string | undefined, pattern: string | undefined, year: number, fallback: Date): Date {
  if (typeof limit === 'number') return addDays(startOfDay(new Date()), limit);
  if (typeof limit === 'string') return parseDate(limit, pattern, { year, month: 1, day: 1 }).date ?? fallback;
  return fallback;
}

export interface DateMessages {
  incomplete: () => string;
  invalid: () => string;
}

/** The checks of one date answer, bounds inclusive by calendar day, the server check last. */
export function dateValidator(
  request: Pick<PipelineRequest, 'minimum' | 'maximum' | 'checkType'> & { format?: string },
  context: PipelineContext,
  { incomplete = botText('requiredField'), invalid = botText('invalidDate') }: Partial<DateMessages> = {},
): AnyValidator {
  // A bound without a year means the year the question is about, like the answer itself.
  const lower = bound(request.minimum, request.format, taxYear(context), EARLIEST);
  const upper = bound(request.maximum, request.format, taxYear(context), LATEST);
  return serial(
    property('complete', (complete: boolean) => (complete ? undefined : incomplete())),
    property('date', (date: Date | undefined) => (date ? undefined : invalid())),
    property('date', (date: Date) =>
      isBefore(date, lower) ? texts().dateHasToBeAfterX({ date: format(subDays(lower, 1), SHOWN_FORMAT) }) : undefined,
    ),
    property('date', (date: Date) =>
      isAfter(date, upper) ? texts().dateHasToBeBeforeX({ date: format(addDays(upper, 1), SHOWN_FORMAT) }) : undefined,
    ),
    request.checkType && property('submit', serverCheck({ type: request.checkType })),
  );
}

/** The typed text with the date letters of the user's language ("TT.MM.JJJJ" in German). */
export function localDateLetters(text: string): string {
  const letters: BotTexts = texts();
  return text.replace(/[DMY]/g, (letter) => letters[letter as 'D' | 'M' | 'Y']());
}

export function dateParser(pattern: string | undefined, context: PipelineContext) {
  const defaults = { year: taxYear(context), month: 1, day: 1 };
  return (input: unknown): ParsedDate => parseDate(input == null ? '' : String(input), pattern, defaults);
}

export const date: ValidationPipelineGenerator = (request, context) =>
  createPipeline()
    .parse(dateParser(request.format, context))
    .format(property('formatted', localDateLetters))
    .submit(property('submit'))
    .validate(dateValidator(request, context));
