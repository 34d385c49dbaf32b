// Decorators that combine and adapt validation functions and converters.
import { getConverterValue } from './pipeline';
import { resolveText, type Text } from './texts';
import {
  isDeferred,
  lazy,
  outcomeErrors,
  type AnyConverter,
  type AnyValidator,
  type SyncOutcome,
  type SyncValidationFunction,
  type ValidationOutcome,
  type ValidationPipeline,
} from './types';

function isNoError(outcome: ValidationOutcome): boolean {
  return !isDeferred(outcome) && outcomeErrors(outcome).length === 0;
}

/**
 * The first outcome that is not "no error". A server check counts as an error outcome here, so it is
 * returned at once and nothing after it runs: place it last. Absent members (`cond && check`) are skipped.
 */
export function serial(...members: (AnyValidator | null | undefined | false | '')[]): AnyValidator {
  const present = members.filter((member): member is AnyValidator => typeof member === 'function');
  return (value) => {
    for (const member of present) {
      const outcome = member(value);
      if (!isNoError(outcome)) return outcome;
    }
    return undefined;
  };
}

/** "No error" as soon as one member passes; otherwise the first member's error. */
export function one(...members: SyncValidationFunction[]): SyncValidationFunction {
  return (value) => {
    let first: SyncOutcome;
    for (const [index, member] of members.entries()) {
      const outcome = member(value);
      if (outcomeErrors(outcome).length === 0) return undefined;
      if (index === 0) first = outcome;
    }
    return first;
  };
}

/** Replaces whatever error the function gives by one text. */
export function message(text: Text, validator: AnyValidator): AnyValidator {
  return (value) => {
    const outcome = validator(value);
    if (isDeferred(outcome)) return lazy(() => outcome.then((result) => (result ? resolveText(text) : undefined)));
    return outcomeErrors(outcome).length > 0 ? resolveText(text) : undefined;
  };
}

type Keyed = Record<string, unknown> | null | undefined;

/** A field of the value, passed through `fn` when given; serves as validator and as converter. */
export function property(key: string): (value: unknown) => unknown;
export function property<R>(key: string, fn: (field: never) => R): (value: unknown) => R;
export function property(key: string, fn?: (field: never) => unknown) {
  return (value: unknown) => {
    const field = (value as Keyed)?.[key];
    return fn ? fn(field as never) : field;
  };
}

/** Runs the pipeline's submitors first (failures ignored), so that a check sees what would be sent. */
export function submitProperty(pipeline: ValidationPipeline, validator: AnyValidator): AnyValidator {
  return (value) => validator(getConverterValue(pipeline.submitors, value, []));
}

/** A copy of the record with one field converted; a field converted to nothing is removed. */
export function updateProperty(key: string, converter: AnyConverter): (record: unknown) => Record<string, unknown> {
  return (record) => {
    const copy: Record<string, unknown> = { ...(record as Record<string, unknown>) };
    const next = converter(copy[key]);
    if (next === undefined || next === null) delete copy[key];
    else copy[key] = next;
    return copy;
  };
}
