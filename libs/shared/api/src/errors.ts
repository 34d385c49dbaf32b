// Typed failures of back-end calls. Statuses without a class of their own travel as bare numbers.

/** The back end's `error` record of a failed answer. */
export type ErrorInfo = Record<string, unknown>;

const DEFAULT_MESSAGE = 'Network Error';

// Names are spelt out: minified builds rename classes.
export abstract class HttpError extends Error {
  override name = 'HttpError';
  abstract readonly code: number;
  readonly errorInfo?: ErrorInfo;

  constructor(message?: string, errorInfo?: ErrorInfo) {
    super(message || DEFAULT_MESSAGE);
    this.errorInfo = errorInfo;
  }

  getErrorInfo(): ErrorInfo | undefined {
    return this.errorInfo;
  }
}

/** No connection, no status, a time-out or status 408. */
export class NetworkError extends HttpError {
  override name = 'NetworkError';
  readonly code = 408;
}

export class BadRequestError extends HttpError {
  override name = 'BadRequestError';
  readonly code = 400;
}

export class ForbiddenError extends HttpError {
  override name = 'ForbiddenError';
  readonly code = 403;
}

export class ServerConflictError extends HttpError {
  override name = 'ServerConflictError';
  readonly code = 409;

  constructor(message?: string, errorInfo?: ErrorInfo) {
    super(message || 'Conflict on server', errorInfo);
  }
}

/** Status 503; its code reads 500 so screens treat it with the other server failures. */
export class ServiceUnavailableError extends HttpError {
  override name = 'ServiceUnavailableError';
  readonly code = 500;
}

/** A placeholder of a back-end path could not be filled; nothing was sent. */
export class IncompleteApiUrlError extends Error {
  override name = 'IncompleteApiUrlError';
}

/** The code of a caught back-end failure: the class's code, the bare status, or undefined. */
export function errorCode(error: unknown): number | undefined {
  if (error instanceof HttpError) return error.code;
  if (typeof error === 'number') return error;
  return undefined;
}
