// The basic converters and validators every pipeline builds on.
import { getConfigSafely } from '@quorvanta/util';
import { texts } from './texts';

export function defaultsTo<T>(fallback: T) {
  return <V>(value: V): V | T => (value === null || value === undefined ? fallback : value);
}

/** Nothing for false, 0, "" or an absent value; an empty list is kept. */
export function falsyToUndefined<V>(value: V): V | undefined {
  return value || undefined;
}

export function required(value: unknown): string | undefined {
  const missing = value === null || value === undefined || (typeof value === 'string' && value.trim() === '');
  return missing ? texts().requiredField() : undefined;
}

export function trueish(value: unknown): string | undefined {
  return value ? undefined : texts().requiredField();
}

export interface ArrayOptions {
  itemsRequired?: boolean;
  maxLength?: number;
}

function kindOf(value: unknown): string {
  return value === null ? 'null' : typeof value;
}

export function array({ itemsRequired, maxLength }: ArrayOptions = {}) {
  return (value: unknown): string | undefined => {
    if (!Array.isArray(value)) {
      const text = texts().wrongFormat();
      return getConfigSafely().debug ? `${text} (${kindOf(value)} insteadof array)` : text;
    }
    if (itemsRequired && value.length === 0) return texts().requiredField();
    if (typeof maxLength === 'number' && value.length > maxLength) return texts().wrongFormat();
    return undefined;
  };
}
