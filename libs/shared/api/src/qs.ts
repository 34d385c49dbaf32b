// Query strings and form bodies as the back end expects them: snake-case keys in alphabetical order,
// strict percent-encoding.

export type QueryValue = string | number | boolean | null | undefined | readonly (string | number | boolean)[];
export type QueryRecord = Record<string, QueryValue>;

/** encodeURIComponent leaves !'()* alone; they are encoded too so that no value can read as syntax. */
export function strictEncode(value: string): string {
  return encodeURIComponent(value).replace(/[!'()*]/g, (c) => '%' + c.charCodeAt(0).toString(16).toUpperCase());
}

const WORDS = /[A-Z]+(?=[A-Z][a-z])|[A-Z]?[a-z0-9]+|[A-Z]+[0-9]*/g;

/** botId → bot_id, limitBefore → limit_before, FCMToken → fcm_token, auth_method stays. */
export function snakeCase(key: string): string {
  return (key.match(WORDS) ?? [key]).map((word) => word.toLowerCase()).join('_');
}

export interface QsOptions {
  /** Send the keys as given (a few endpoints expect that). */
  keepKeys?: boolean;
}

export function qs(record: QueryRecord, { keepKeys = false }: QsOptions = {}): string {
  const pairs: string[] = [];
  const entries = Object.entries(record)
    .filter(([, value]) => value !== undefined)
    .map(([key, value]) => [keepKeys ? key : snakeCase(key), value] as const)
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  for (const [key, value] of entries) {
    const name = strictEncode(key);
    if (value === null) pairs.push(name);
    else if (Array.isArray(value)) for (const item of value) pairs.push(`${name}=${strictEncode(String(item))}`);
    else pairs.push(`${name}=${strictEncode(String(value))}`);
  }
  return pairs.join('&');
}

/** A path followed by "?" and the query; with nothing to send the path ends in "?". */
export function withQuery(path: string, record: QueryRecord, options?: QsOptions): string {
  return `${path}?${qs(record, options)}`;
}

/** Appends a query string: after "?" when the address has no query yet, directly after a trailing "?", else after "&". */
export function appendQuery(address: string, query: string): string {
  const separator = !address.includes('?') ? '?' : address.endsWith('?') ? '' : '&';
  return address + separator + query;
}

/** A value inserted into a path as one segment. */
export function segment(value: string | number): string {
  return strictEncode(String(value));
}
