// The record of a failed send: which question it belongs to and how to try once more.

export interface ChatErrorType {
  /** The message the failed answer belongs to. */
  id: string;
  /** Repeats the send; only the first call does anything. */
  retry: () => Promise<void>;
  errors: string[];
}

export function createSendError(id: string, send: () => Promise<unknown>): ChatErrorType {
  let retried = false;
  return {
    id,
    errors: [],
    retry: async () => {
      if (retried) return;
      retried = true;
      await send();
    },
  };
}

/**
 * How a send ended for its caller: posted (or recovered after a conflict), refused by the shape check,
 * not sent because the question is not open any more, or failed with a send error to retry.
 */
export type SendOutcome = 'sent' | 'invalid' | 'skipped' | 'failed';
