import { getLoggingProvider } from '../logging/logging';

/** Runs asynchronous tasks one after another; a failing task is logged and the next one still runs. */
export class SerialQueue {
  private tail: Promise<void> = Promise.resolve();

  /** Appends the task; the returned promise settles (never fails) when the task has finished. */
  addAndRun(task: () => unknown): Promise<void> {
    const run = this.tail.then(task).then(
      () => undefined,
      (error: unknown) => getLoggingProvider().logException(error, { type: 'error' }),
    );
    this.tail = run;
    return run;
  }
}
