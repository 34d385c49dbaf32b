// Numbers and amounts in German notation ("." for thousands, "," for decimals) whatever the language.

const EURO_SUFFIX = '\u00a0€';

const euroFormat = new Intl.NumberFormat('de-DE', { style: 'currency', currency: 'EUR', minimumFractionDigits: 2 });

/** Reads a German number text ("1.234,5"); anything that is not a number gives NaN. */
export function parseGermanNumber(value: string): number {
  const normalised = value.trim().replace(/\./g, '').replace(',', '.');
  return normalised === '' ? Number.NaN : Number(normalised);
}

function toNumber(value: unknown): number {
  const number = typeof value === 'string' ? parseGermanNumber(value) : typeof value === 'number' ? value : Number.NaN;
  return Number.isFinite(number) ? number : 0;
}

/** "1.234,50 €"; without currency "1.234,50". A value that is not a number is shown as 0. */
export function euro(amount: number | string, withoutCurrency = false): string {
  const text = euroFormat.format(toNumber(amount));
  return withoutCurrency ? text.replace(EURO_SUFFIX, '') : text;
}

export interface NumberFormatter {
  format(value: number | string | null | undefined): string;
}

const fixedFormatters = new Map<number, NumberFormatter>();

/** Exactly `decimals` decimals; texts are read as German numbers; a non-number formats as 0. */
export function numberFormat(decimals: number): NumberFormatter {
  let formatter = fixedFormatters.get(decimals);
  if (!formatter) {
    const intl = new Intl.NumberFormat('de-DE', { minimumFractionDigits: decimals, maximumFractionDigits: decimals });
    formatter = { format: (value) => intl.format(toNumber(value)) };
    fixedFormatters.set(decimals, formatter);
  }
  return formatter;
}

const inputFormatters = new Map<number, Intl.NumberFormat>();

/** For number inputs: 0 up to `maximumDecimals` decimals; texts (what the user typed) stay as they are. */
export function formatNumberInput(maximumDecimals: number): (value: number | string | null | undefined) => string {
  let intl = inputFormatters.get(maximumDecimals);
  if (!intl) {
    intl = new Intl.NumberFormat('de-DE', { minimumFractionDigits: 0, maximumFractionDigits: maximumDecimals });
    inputFormatters.set(maximumDecimals, intl);
  }
  const formatter = intl;
  return (value) => {
    if (value === null || value === undefined) return '';
    if (typeof value === 'string') return value;
    return formatter.format(value);
  };
}
