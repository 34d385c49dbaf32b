// Binds an answer widget's pipeline to the send of its question: the pipeline's submit value, errors
// and pending server check go to the answer submission, which sends once everything has passed.
import { useCallback, useMemo } from 'react';
import { usePipeline, type PipelineRequest } from '@quorvanta/api';
import type { BotRequest } from '@quorvanta/feature/chat';
import {
  bridgeSelectors,
  useActiveYearNumber,
  useMessageSubmit,
  type BridgeRoot,
} from '@quorvanta/feature/legacy-modern-bridge';
import { getState } from '@quorvanta/util';

export interface Answer {
  /** What the field shows. */
  value: unknown;
  /** What would be sent now. */
  submitValue: unknown;
  setValue(input: unknown): void;
  errors: string[];
  valid: boolean;
  pending: boolean;
  /** Set by the first submit attempt; errors are shown from then on. */
  touched: boolean;
  submitted: boolean;
  /** Starts the send; true when it was started. */
  send(): Promise<boolean>;
  /** Sets the value and sends it at once (choices). */
  sendValue(input: unknown): Promise<boolean>;
}

/** The value an input of the open question starts with (an earlier answer or the first suggestion). */
export function initialValuesNow() {
  return bridgeSelectors.getInitialMessageValues(getState<BridgeRoot>());
}

export function useAnswer(request: BotRequest, initialValue?: unknown): Answer {
  const submitter = useMessageSubmit(request);
  const year = useActiveYearNumber();
  const context = useMemo(() => ({ year }), [year]);
  const pipeline = usePipeline({
    request: request as PipelineRequest,
    initialValue,
    context,
    onChange: (submitValue) => submitter.setValue(submitValue),
    onError: submitter.setErrors,
    setPendingPromise: submitter.setPendingValidation,
  });
  const { setTouched, submit } = submitter;
  const send = useCallback(async () => {
    setTouched(true);
    return submit();
  }, [setTouched, submit]);
  const { setValue } = pipeline;
  const sendValue = useCallback(
    async (input: unknown) => {
      setValue(input);
      return send();
    },
    [setValue, send],
  );
  return {
    value: pipeline.value,
    submitValue: pipeline.submitValue,
    setValue,
    errors: pipeline.errors,
    valid: pipeline.valid,
    pending: pipeline.pending,
    touched: submitter.touched,
    submitted: submitter.submitted,
    send,
    sendValue,
  };
}
