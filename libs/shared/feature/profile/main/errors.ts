// Failures of account changes that screens show as they are.

/** The back end refused the input; `message` is the text to show. */
export class ServerValidationError extends Error {
  override name = 'ServerValidationError';
  constructor(
    message: string,
    /** The status the back end answered, when there was one. */
    readonly code?: number,
  ) {
    super(message);
  }
}

/** The password given to confirm the change was wrong. */
export class ServerPasswordError extends Error {
  override name = 'ServerPasswordError';
}

/** An unpaid invoice blocks the deletion of the account. */
export class ServerPaymentError extends Error {
  override name = 'ServerPaymentError';
}
