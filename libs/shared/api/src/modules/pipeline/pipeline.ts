// A pipeline turns the raw input of an answer widget into a display value, a submit value and errors.
import { texts } from './texts';
import {
  isDeferred,
  outcomeErrors,
  type AnyConverter,
  type AnyValidator,
  type AsyncValidationResult,
  type DeferredOutcome,
  type ValidationPipeline,
  type ValidationPipelineResult,
} from './types';

/** The one error of a failing parser, the same in every language. */
export const NOT_ABLE_TO_PARSE = 'Not able to parse value';

function failureMessage(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

/**
 * Applies the converters in order. On a failure its message joins `errors` and the value reached
 * before the failing converter is returned.
 */
export function getConverterValue(converters: readonly AnyConverter[], value: unknown, errors: string[]): unknown {
  let current = value;
  for (const convert of converters) {
    try {
      current = convert(current);
    } catch (failure) {
      errors.push(failureMessage(failure));
      return current;
    }
  }
  return current;
}

function settle(outcomes: DeferredOutcome[]): Promise<AsyncValidationResult> {
  return Promise.all(
    outcomes.map((outcome) =>
      // A check that breaks instead of answering must still block the answer.
      Promise.resolve(outcome).then(
        (result) => result || undefined,
        () => texts().inputCouldNotBeValidated(),
      ),
    ),
  ).then((results) => {
    const errors = results.filter((text): text is string => typeof text === 'string' && text !== '');
    return { valid: errors.length === 0, errors };
  });
}

export function runValidation(pipeline: ValidationPipeline, input: unknown): ValidationPipelineResult {
  let parsedValue = input;
  if (pipeline.parsers.length > 0) {
    const parseErrors: string[] = [];
    parsedValue = getConverterValue(pipeline.parsers, input, parseErrors);
    if (parseErrors.length > 0) {
      // The typed text stays on screen so that the user loses nothing.
      return {
        value: input,
        parsedValue: undefined,
        submitValue: undefined,
        errors: [NOT_ABLE_TO_PARSE],
        valid: false,
      };
    }
  }
  const errors: string[] = [];
  const value = getConverterValue(pipeline.formatters, parsedValue, errors);
  const submitValue = getConverterValue(pipeline.submitors, parsedValue, errors);

  const deferred: DeferredOutcome[] = [];
  for (const validator of pipeline.validators) {
    const outcome = validator(parsedValue);
    if (isDeferred(outcome)) deferred.push(outcome);
    else errors.push(...outcomeErrors(outcome));
  }

  const result: ValidationPipelineResult = { value, parsedValue, submitValue, errors, valid: errors.length === 0 };
  if (deferred.length > 0) {
    let shared: Promise<AsyncValidationResult> | undefined;
    result.validateAsync = () => (shared ??= settle(deferred));
  }
  return result;
}

export function createPipeline(): ValidationPipeline {
  const pipeline = ((input: unknown) => runValidation(pipeline, input)) as ValidationPipeline;
  const lists = { parsers: [], validators: [], formatters: [], submitors: [] };
  Object.assign(pipeline, lists, {
    parse(converter: AnyConverter) {
      pipeline.parsers.push(converter);
      return pipeline;
    },
    validate(validator: AnyValidator) {
      pipeline.validators.push(validator);
      return pipeline;
    },
    format(converter: AnyConverter) {
      pipeline.formatters.push(converter);
      return pipeline;
    },
    submit(converter: AnyConverter) {
      pipeline.submitors.push(converter);
      return pipeline;
    },
  });
  return pipeline;
}

export const parse = (converter: AnyConverter) => createPipeline().parse(converter);
export const validate = (validator: AnyValidator) => createPipeline().validate(validator);
export const format = (converter: AnyConverter) => createPipeline().format(converter);
export const submit = (converter: AnyConverter) => createPipeline().submit(converter);
