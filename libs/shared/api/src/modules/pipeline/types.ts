// The building blocks of an answer pipeline: converters, validation functions and their outcomes.
import type { PipelineRequest } from '../requests';

/** A converter turns one value into the next; it fails by throwing, and the error's message is reported. */
export type ConverterFunction<I = unknown, O = unknown> = (value: I) => O;

/** "No error" in every form a validator may give it. */
export type NoError = null | undefined | '' | false;

export type SyncOutcome = NoError | string | readonly string[];

/**
 * A server check: yields "no error" or one message text. It starts only when someone waits for it,
 * so a check whose input already failed elsewhere never reaches the server.
 */
export type DeferredOutcome = PromiseLike<NoError | string>;

export type ValidationOutcome = SyncOutcome | DeferredOutcome;

export type ValidationFunction<T = unknown> = (value: T) => ValidationOutcome;

export type SyncValidationFunction<T = unknown> = (value: T) => SyncOutcome;

export interface AsyncValidationResult {
  valid: boolean;
  errors: string[];
}

export interface ValidationPipelineResult<Value = unknown, Parsed = unknown, Submit = unknown> {
  /** Display value: what the widget shows instead of the typed text. */
  value: Value;
  parsedValue: Parsed;
  submitValue: Submit;
  errors: string[];
  valid: boolean;
  /** Present when a server check runs; every call gives the same shared result. */
  validateAsync?: () => Promise<AsyncValidationResult>;
}

// Lists hold functions of any input; the pipeline passes each the output of the one before.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
export type AnyConverter = ConverterFunction<any, unknown>;
// eslint-disable-next-line @typescript-eslint/no-explicit-any
export type AnyValidator = ValidationFunction<any>;

export interface ValidationPipeline {
  (input: unknown): ValidationPipelineResult;
  readonly parsers: AnyConverter[];
  readonly validators: AnyValidator[];
  readonly formatters: AnyConverter[];
  readonly submitors: AnyConverter[];
  parse(converter: AnyConverter): ValidationPipeline;
  validate(validator: AnyValidator): ValidationPipeline;
  format(converter: AnyConverter): ValidationPipeline;
  submit(converter: AnyConverter): ValidationPipeline;
}

export function isDeferred(outcome: ValidationOutcome): outcome is DeferredOutcome {
  return typeof (outcome as { then?: unknown } | null | undefined)?.then === 'function';
}

/** The message texts of a synchronous outcome; none for "no error". */
/** A deferred value whose work starts at the first `then`, once. */
export function lazy<T>(start: () => PromiseLike<T>): PromiseLike<T> {
  let started: PromiseLike<T> | undefined;
  return {
    then(onFulfilled, onRejected) {
      started ??= start();
      return started.then(onFulfilled, onRejected);
    },
  };
}

export function outcomeErrors(outcome: SyncOutcome): string[] {
  if (!outcome) return [];
  if (typeof outcome === 'string') return [outcome];
  return outcome.filter((text) => typeof text === 'string' && text !== '');
}

/** Tax year that fills a missing year component of a date answer (dates and time spans). */
export interface DateContext {
  year?: number;
}

export type TimespanContext = DateContext;

export interface FormContext {
  /** Leave out the server check (the form dialog runs its own). */
  ignoreAsyncValidation?: boolean;
}

export interface PasswordContext {
  /** The text that a repeated password must equal, read at every run. */
  matchValue?: () => string;
}

export type PipelineContext = DateContext & FormContext & PasswordContext;

export type ValidationPipelineGenerator = (request: PipelineRequest, context: PipelineContext) => ValidationPipeline;

/** Adds a text format's parsers, formatters, submitors and validators to a text pipeline. */
export type ValidationPipelineAdjuster = (
  pipeline: ValidationPipeline,
  request: PipelineRequest,
  context: PipelineContext,
) => void;
