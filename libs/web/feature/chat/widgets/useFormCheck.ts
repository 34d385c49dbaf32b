// The form dialog's server check: runs when the dialog opens and 250 ms after the last change, keeps
// each answer per submitted value for the dialog's life (a failed call is dropped so it is asked again),
// and uses only the answer to the latest value.
import { useCallback, useEffect, useRef, useState } from 'react';
import { Api } from '@quorvanta/api';
import { getLoggingProvider } from '@quorvanta/util';

export type LineMessages = Record<string, string>;
export interface FormCheckOutcome {
  errors: LineMessages;
  warnings: LineMessages;
}
export type FormCheckState = 'idle' | 'validating' | 'failed';

export const CHECK_PAUSE_MS = 250;
export const FAILED_STATE_MS = 3000;
const NOTHING: FormCheckOutcome = { errors: {}, warnings: {} };

const messagesOf = (value: unknown): LineMessages =>
  Object.fromEntries(
    Object.entries((value ?? {}) as Record<string, unknown>).filter(
      (entry): entry is [string, string] => typeof entry[1] === 'string',
    ),
  );

function outcomeOf(answer: unknown): FormCheckOutcome {
  const form = (answer as { form?: { errors?: unknown; warnings?: unknown } } | null)?.form;
  if (!form) throw new Error('The form check answered without "form".');
  return { errors: messagesOf(form.errors), warnings: messagesOf(form.warnings) };
}

export function useFormCheck(checkType: string | undefined, submitValue: unknown) {
  const [state, setState] = useState<FormCheckState>('idle');
  const [messages, setMessages] = useState<FormCheckOutcome>(NOTHING);
  const answers = useRef(new Map<string, Promise<FormCheckOutcome>>());
  const latest = useRef('');
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const failedTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const opened = useRef(false);
  const key = JSON.stringify(submitValue ?? {});

  const run = useCallback(
    async (forKey: string): Promise<FormCheckOutcome | undefined> => {
      if (!checkType) return NOTHING;
      let pending = answers.current.get(forKey);
      if (!pending) {
        pending = Api.asyncValidate(checkType, JSON.parse(forKey)).then(outcomeOf);
        answers.current.set(forKey, pending);
      }
      if (forKey === latest.current) setState('validating');
      try {
        const outcome = await pending;
        if (forKey === latest.current) {
          setMessages(outcome);
          setState('idle');
        }
        return outcome;
      } catch (error) {
        answers.current.delete(forKey);
        getLoggingProvider().logException(error, { type: 'warning' });
        if (forKey === latest.current) {
          setState('failed');
          clearTimeout(failedTimer.current);
          failedTimer.current = setTimeout(() => setState('idle'), FAILED_STATE_MS);
        }
        return undefined;
      }
    },
    [checkType],
  );

  useEffect(() => {
    latest.current = key;
    clearTimeout(timer.current);
    if (!opened.current) {
      opened.current = true;
      void run(key);
    } else timer.current = setTimeout(() => void run(key), CHECK_PAUSE_MS);
  }, [key, run]);
  useEffect(
    () => () => {
      clearTimeout(timer.current);
      clearTimeout(failedTimer.current);
    },
    [],
  );

  /** The outcome for the current value, asked now if the pause is still running; undefined when it failed. */
  const settled = useCallback(() => {
    clearTimeout(timer.current);
    return run(latest.current);
  }, [run]);

  return { state, messages, settled };
}
