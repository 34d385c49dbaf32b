// Text converters shared by the text formats.

function asText(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

export function trim({ left = false, right = false }: { left?: boolean; right?: boolean }) {
  return (value: unknown): string => {
    let text = asText(value);
    if (left) text = text.trimStart();
    if (right) text = text.trimEnd();
    return text;
  };
}

export const trimLeft = trim({ left: true });
export const trimBoth = trim({ left: true, right: true });

export function noWhitespace(value: unknown): string {
  return asText(value).replace(/\s+/g, '');
}

export function uppercase(value: unknown): string {
  return asText(value).toUpperCase();
}

export function lowercase(value: unknown): string {
  return asText(value).toLowerCase();
}

/** The plain text parser: any input as text, shaped as the request asks. */
export function plainText({
  withoutWhitespace,
  uppercase: upper,
}: {
  withoutWhitespace?: boolean;
  uppercase?: boolean;
}) {
  return (value: unknown): string => {
    let text = asText(value);
    if (withoutWhitespace) text = noWhitespace(text);
    if (upper) text = uppercase(text);
    return text;
  };
}

export function digitsOnly(value: unknown): string {
  return asText(value).replace(/\D+/g, '');
}

export const PHONE_PREFIX = '+49 ';

/**
 * A German phone number behind "+49 ". The country code (49, +49, 0049, "+49 (0)") and the national
 * trunk 0 are dropped, so every way of typing the same number gives the same text.
 */
export function phone(value: unknown): string {
  const digits = digitsOnly(asText(value).trim());
  const national = digits.replace(/^(00)?49/, '').replace(/^0+/, '');
  return PHONE_PREFIX + national;
}
