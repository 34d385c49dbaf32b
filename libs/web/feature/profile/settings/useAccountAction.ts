// One account change at a time per screen: busy while it runs, and what went wrong as a text to show.
import { useCallback, useEffect, useRef, useState } from 'react';
import { displayError, errorCode, NetworkError } from '@quorvanta/api';
import { ServerPasswordError, ServerPaymentError, ServerValidationError } from '@quorvanta/feature/profile';
import { getLoggingProvider, getTranslation } from '@quorvanta/util';

export interface AccountAction {
  busy: boolean;
  /** The failure of the last run, as a text to show; cleared by the next run. */
  error: string | undefined;
  setError(error: string | undefined): void;
  /** Runs `change` unless one runs already; answers whether it succeeded. */
  run(change: () => Promise<unknown>): Promise<boolean>;
}

/**
 * `expected` turns the failures the screen knows (wrong password, unpaid invoice …) into texts; a
 * refusal carries its own text, a missing connection and too many requests have shared ones. Anything
 * else is logged and opens the failure screen with `subject`.
 */
export function useAccountAction(
  subject: string,
  expected: (error: unknown) => string | undefined = () => undefined,
): AccountAction {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string>();
  const running = useRef(false);
  const latest = useRef({ subject, expected });
  useEffect(() => {
    latest.current = { subject, expected };
  });
  const run = useCallback(async (change: () => Promise<unknown>) => {
    if (running.current) return false;
    running.current = true;
    setBusy(true);
    setError(undefined);
    try {
      await change();
      return true;
    } catch (caught) {
      setError(failureText(caught, latest.current.expected, latest.current.subject));
      return false;
    } finally {
      running.current = false;
      setBusy(false);
    }
  }, []);
  return { busy, error, setError, run };
}

function failureText(
  caught: unknown,
  expected: (error: unknown) => string | undefined,
  subject: string,
): string | undefined {
  const known = expected(caught);
  if (known !== undefined) return known;
  if (caught instanceof ServerValidationError) return caught.message;
  const t = getTranslation().Profile;
  if (caught instanceof NetworkError) return t.connectionError();
  if (errorCode(caught) === 429) return t.tooManyAttempts();
  if (!(caught instanceof ServerPasswordError || caught instanceof ServerPaymentError))
    getLoggingProvider().logException(caught);
  displayError(caught, { subject });
  return undefined;
}
