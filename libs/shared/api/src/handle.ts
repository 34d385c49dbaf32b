// Turning a caught back-end failure into what a screen shows.
import { events, getLoggingProvider, type CoreEvents } from '@quorvanta/util';
import { HttpError, ServiceUnavailableError, errorCode } from './errors';

export type HandleResult = { success: true; message?: string } | { success: false; code: unknown; message: string };

/**
 * Waits for `promise`. A failure's message is the entry of `errors` for its code, else an HttpError's
 * own message, else `defaultError`.
 */
export async function handle(
  promise: Promise<unknown>,
  errors: Record<number, string>,
  defaultError: string,
  success?: string,
): Promise<HandleResult> {
  try {
    await promise;
    return { success: true, message: success };
  } catch (caught) {
    const code = errorCode(caught);
    const known = code === undefined ? undefined : errors[code];
    const message = known ?? (caught instanceof HttpError ? caught.message : defaultError);
    return { success: false, code: caught, message };
  }
}

/** Opens the failure screen that fits the error; the returned function closes it. */
export function displayError(error: unknown, failProps?: unknown): () => void {
  if (error instanceof ServiceUnavailableError) announce('failUnavailableService.open', { description: error.message });
  else announce('fail.open', failProps);
  return () => announce('fail.close', undefined);
}

function announce<K extends 'failUnavailableService.open' | 'fail.open' | 'fail.close'>(
  name: K,
  event: CoreEvents[K],
): void {
  events
    .emit(name, event as never)
    .catch((failure: unknown) => getLoggingProvider().logException(failure, { type: 'error' }));
}
