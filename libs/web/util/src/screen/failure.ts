// The failure screen (a dialog offering a support ticket) is opened by the API library's error display;
// the application closes it here.
import { events } from '@quorvanta/util';

/** Properties of the failure screen given by the caller. */
export interface FailProps {
  /** What could not be done ("Im Moment können wir …"); also the ticket's subject. */
  subject?: string;
  /** The text the support form starts with. */
  supportMessage?: string;
  type?: string;
  /** Replaces the default headline. */
  title?: string;
  /** The back end's message (unavailable service). */
  description?: string;
  [key: string]: unknown;
}

export function closeError(): void {
  void events.emit('fail.close');
}
