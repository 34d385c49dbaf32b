// The catalogue's template language:
//   "{name}", "{0}"            named or positional value
//   "{name:string}"            the same with its type declared
//   "{year|plusOne}"           a value passed through a formatter
//   "{{e}}"                    plural suffix: empty for a count of 1
//   "{{füge|wähle}}"           singular for 1, plural otherwise
//   "{{keine|eine|mehrere}}"   for 0, for 1, otherwise
// The count of a plural form is the numeric value inserted last before it (or the first one after it).
import { formatters, isFormatterName } from './formatters';

type Part =
  | { kind: 'text'; text: string }
  | { kind: 'value'; key: string; formatter?: string }
  | { kind: 'plural'; forms: string[] };

export type TemplateValues = Record<string, unknown>;

const TOKEN = /\{\{([^{}]*)\}\}|\{([^{}]+)\}/g;

function parse(template: string): Part[] {
  const parts: Part[] = [];
  let last = 0;
  for (const match of template.matchAll(TOKEN)) {
    if (match.index > last) parts.push({ kind: 'text', text: template.slice(last, match.index) });
    if (match[1] !== undefined) {
      parts.push({ kind: 'plural', forms: match[1].split('|') });
    } else {
      const [reference, formatter] = match[2].split('|').map((piece) => piece.trim());
      const key = reference.split(':')[0].trim();
      if (formatter !== undefined && !isFormatterName(formatter)) {
        throw new Error(`Unknown formatter "${formatter}" in text "${template}"`);
      }
      parts.push({ kind: 'value', key, formatter });
    }
    last = match.index + match[0].length;
  }
  if (last < template.length) parts.push({ kind: 'text', text: template.slice(last) });
  return parts;
}

function pluralForm(forms: string[], count: number | undefined): string {
  if (forms.length === 1) return count === 1 ? '' : forms[0];
  if (forms.length === 2) return count === 1 ? forms[0] : forms[1];
  if (count === 0) return forms[0];
  return count === 1 ? forms[1] : forms[2];
}

function numeric(value: unknown): number | undefined {
  if (typeof value === 'number') return value;
  if (typeof value === 'string' && value.trim() !== '' && Number.isFinite(Number(value))) return Number(value);
  return undefined;
}

const compiled = new Map<string, Part[]>();

function partsOf(template: string): Part[] {
  let parts = compiled.get(template);
  if (!parts) {
    parts = parse(template);
    compiled.set(template, parts);
  }
  return parts;
}

/** Fills a template with named values (`values.name`) or positional ones (`values[0]`). */
export function renderTemplate(template: string, values: TemplateValues = {}): string {
  const parts = partsOf(template);
  const inserted = parts.map((part) => {
    if (part.kind !== 'value') return undefined;
    const raw = values[part.key];
    if (!part.formatter) return raw;
    return (formatters[part.formatter as keyof typeof formatters] as (value: unknown) => unknown)(raw);
  });
  const counts = inserted.map(numeric);
  return parts
    .map((part, index) => {
      if (part.kind === 'text') return part.text;
      if (part.kind === 'value')
        return inserted[index] === undefined || inserted[index] === null ? '' : String(inserted[index]);
      const before = counts.slice(0, index).findLast((count) => count !== undefined);
      const count = before ?? counts.slice(index + 1).find((count) => count !== undefined);
      return pluralForm(part.forms, count);
    })
    .join('');
}

/** The placeholder names of a template, for comparing the languages' copies of an entry. */
export function placeholderNames(template: string): string[] {
  return partsOf(template).flatMap((part) => (part.kind === 'value' ? [part.key] : []));
}

/**
 * Arguments of a catalogue call: one record of named values, or positional values.
 * A Date is a value of its own, never a record of names.
 */
export function valuesFromArguments(args: readonly unknown[]): TemplateValues {
  const [first] = args;
  const isRecord =
    args.length === 1 &&
    typeof first === 'object' &&
    first !== null &&
    !(first instanceof Date) &&
    !Array.isArray(first);
  return isRecord ? (first as TemplateValues) : { ...args };
}
