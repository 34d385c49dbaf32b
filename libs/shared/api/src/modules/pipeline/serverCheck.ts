// The server check: a deferred validator that asks the back end's check endpoint about a value.
import { getConfigSafely } from '@quorvanta/util';
import { chatEndpoints } from '../../endpoints/chat';
import { texts } from './texts';
import { lazy, type DeferredOutcome } from './types';

export interface ServerCheckOptions {
  /** The check's name, e.g. "email", "idnr", "address", or any `checkType` of a question. */
  type: string;
  options?: unknown;
}

/** Answer of the check endpoint. */
export interface ValidationAnswer {
  result: boolean;
  userMessage?: string;
  internalMessage?: string;
}

function isValidationAnswer(answer: unknown): answer is ValidationAnswer {
  return typeof (answer as ValidationAnswer | null)?.result === 'boolean';
}

function rejection(answer: ValidationAnswer): string {
  const shown = getConfigSafely().debug ? answer.internalMessage : answer.userMessage;
  // A refusal without any text must still block the answer.
  return shown || texts().inputCouldNotBeValidated();
}

export function serverCheck({ type, options }: ServerCheckOptions) {
  return (value: unknown): DeferredOutcome =>
    lazy(async () => {
      try {
        const answer = await chatEndpoints.asyncValidate(type, value, options);
        if (!isValidationAnswer(answer)) return texts().inputCouldNotBeValidated();
        return answer.result ? undefined : rejection(answer);
      } catch {
        return texts().inputCouldNotBeValidated();
      }
    });
}
