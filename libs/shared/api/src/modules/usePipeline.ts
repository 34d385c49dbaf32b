// Binds a pipeline to a screen: one pipeline per request record, reports on every input, and applies a
// server check's answer only while its result is still the newest.
import { useCallback, useEffect, useReducer, useRef } from 'react';
import { getPipeline } from './getPipeline';
import type {
  AsyncValidationResult,
  PipelineContext,
  ValidationPipeline,
  ValidationPipelineResult,
} from './pipeline/types';
import type { PipelineRequest } from './requests';

export interface UsePipelineProps {
  request: PipelineRequest;
  initialValue?: unknown;
  context?: PipelineContext;
  onChange?: (submitValue: unknown, result: ValidationPipelineResult) => void;
  /** The errors, or nothing when valid. */
  onError?: (errors: string[] | undefined) => void;
  onValid?: () => void;
  setPendingPromise?: (validation: Promise<AsyncValidationResult>) => void;
}

export interface UsePipelineResult {
  value: unknown;
  parsedValue: unknown;
  submitValue: unknown;
  validation?: Promise<AsyncValidationResult>;
  valid: boolean;
  errors: string[];
  pending: boolean;
  setValue: (input: unknown) => ValidationPipelineResult;
}

interface Binding {
  request: PipelineRequest;
  pipeline: ValidationPipeline;
  input: unknown;
  result: ValidationPipelineResult;
  valid: boolean;
  errors: string[];
  pending: boolean;
  reported: boolean;
}

function bind(request: PipelineRequest, context: PipelineContext | undefined, input: unknown): Binding {
  const pipeline = getPipeline(request, context ?? {});
  const result = pipeline(input);
  return {
    request,
    pipeline,
    input,
    result,
    valid: result.valid,
    errors: result.errors,
    pending: false,
    reported: false,
  };
}

const errorsOrNothing = (valid: boolean, errors: string[]) => (valid ? undefined : errors);

export function usePipeline(props: UsePipelineProps): UsePipelineResult {
  const latestProps = useRef(props);
  useEffect(() => {
    latestProps.current = props;
  });
  const [, redraw] = useReducer((count: number) => count + 1, 0);

  const binding = useRef<Binding | null>(null);
  // A new request record gets a new pipeline (fresh parser state), run on the last input; a new
  // context alone does not rebuild, so a redraw never resets what the parsers remember.
  if (binding.current === null) binding.current = bind(props.request, props.context, props.initialValue);
  else if (binding.current.request !== props.request)
    binding.current = bind(props.request, props.context, binding.current.input);
  const current = binding.current;

  const report = useCallback((target: Binding, result: ValidationPipelineResult) => {
    const { onChange, onError, onValid, setPendingPromise } = latestProps.current;
    const isNewest = () => binding.current === target && target.result === result;
    Object.assign(target, { result, valid: result.valid, errors: result.errors, pending: false, reported: true });
    onChange?.(result.submitValue, result);
    onError?.(errorsOrNothing(result.valid, result.errors));
    if (result.valid) {
      onValid?.();
      if (result.validateAsync) {
        const validation = result.validateAsync();
        setPendingPromise?.(validation);
        target.pending = true;
        validation
          .then((checked) => {
            if (!isNewest()) return;
            target.valid = checked.valid;
            target.errors = checked.errors;
            latestProps.current.onError?.(errorsOrNothing(checked.valid, checked.errors));
          })
          .finally(() => {
            if (!isNewest()) return;
            target.pending = false;
            redraw();
          });
      }
    }
    redraw();
  }, []);

  useEffect(() => {
    if (!current.reported) report(current, current.result);
  }, [current, report]);

  const setValue = useCallback(
    (input: unknown) => {
      const target = binding.current!;
      target.input = input;
      const result = target.pipeline(input);
      report(target, result);
      return result;
    },
    [report],
  );

  const { result } = current;
  return {
    value: result.value,
    parsedValue: result.parsedValue,
    submitValue: result.submitValue,
    // Only a valid immediate result has started its server check.
    validation: result.valid ? result.validateAsync?.() : undefined,
    valid: current.valid,
    errors: current.errors,
    pending: current.pending,
    setValue,
  };
}
