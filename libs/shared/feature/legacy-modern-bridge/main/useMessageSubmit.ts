// Binds an answer input to the send of its question: one send per question, after the input's own
// checks (including a pending server check) have passed.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { AsyncValidationResult } from '@quorvanta/api';
import type { BotRequest, OutOfSyncHandler } from '@quorvanta/feature/chat';
import { useLatestTaskContext } from '@quorvanta/feature/years';
import { getLoggingProvider, getStore } from '@quorvanta/util';
import { sendMessage } from './operations';
import type { BridgeRoot } from './selectors';

export interface MessageSubmit {
  /** Starts the send; true when it was started. */
  submit: () => Promise<boolean>;
  submitted: boolean;
  touched: boolean;
  setTouched: (touched: boolean) => void;
  setValue: (value: unknown) => void;
  setErrors: (errors: string[] | undefined) => void;
  setPendingValidation: (validation: Promise<AsyncValidationResult> | undefined) => void;
}

interface Answer {
  value: unknown;
  errors?: string[];
  pending?: Promise<AsyncValidationResult>;
  sending: boolean;
}

export function useMessageSubmit(
  request: BotRequest | undefined,
  onOutOfSync?: OutOfSyncHandler,
  yearId?: string,
  taskId?: string,
): MessageSubmit {
  const context = useLatestTaskContext();
  const year = yearId ?? context.yearId;
  const task = taskId ?? context.taskId;
  const [touched, setTouched] = useState(false);
  const [submitted, setSubmitted] = useState(false);
  // One record per question: a new request gets a new one, so late results for the old question land
  // in a record nobody reads any more.
  const answer = useRef<{ request?: BotRequest; state: Answer }>({
    request,
    state: { value: undefined, sending: false },
  });
  if (answer.current.request !== request) answer.current = { request, state: { value: undefined, sending: false } };
  const current = answer.current.state;

  useEffect(() => {
    setTouched(false);
    setSubmitted(false);
  }, [request]);

  const setValue = useCallback((value: unknown) => void (current.value = value), [current]);
  const setErrors = useCallback((errors: string[] | undefined) => void (current.errors = errors), [current]);
  const setPendingValidation = useCallback(
    (pending: Promise<AsyncValidationResult> | undefined) => void (current.pending = pending),
    [current],
  );

  const submit = useCallback(async (): Promise<boolean> => {
    if (!request || current.sending) return false;
    if (current.pending) {
      const checked = await current.pending.catch(() => ({ valid: false, errors: [] }));
      if (!checked.valid) return false;
    }
    if (current.errors?.length) return false;
    if (current.sending) return false;
    current.sending = true;
    setSubmitted(true);
    const sent = getStore<BridgeRoot>().dispatch(
      sendMessage(current.value, request, { onOutOfSync, yearId: year, taskId: task }),
    );
    sent.then(
      (outcome) => {
        // A value of the wrong shape was not sent: the question may be answered again.
        if (outcome === 'invalid') current.sending = false;
      },
      (error: unknown) => {
        current.sending = false;
        getLoggingProvider().logException(error, { type: 'error' });
      },
    );
    return true;
  }, [current, request, onOutOfSync, year, task]);

  return { submit, submitted, touched, setTouched, setValue, setErrors, setPendingValidation };
}
