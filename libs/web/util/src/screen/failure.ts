// The failure screen (a dialog offering a support ticket) is opened by the API library's error display;
// the application closes it here.
import { events } from '@quorvanta/util';

/** Properties of the failure screen given by the caller. */
export interface FailProps {
  /** Subject of the support ticket the screen offers. */
  subject?: string;
  title?: string;
  description?: string;
  [key: string]: unknown;
}

export function closeError(): void {
  void events.emit('fail.close');
}
