// One logging interface for every library; the console is the provider until the application installs its own.

export type LogType = 'log' | 'debug' | 'info' | 'warning' | 'error' | 'fatal' | 'critical';

export interface LogOptions {
  type?: LogType;
  data?: Record<string, unknown>;
  context?: Record<string, unknown>;
}

export interface Breadcrumb {
  category: string;
  message: string;
  type?: LogType;
}

export interface LoggingProvider {
  logMessage(message: string, options?: LogOptions): void;
  /** `type` defaults to "info". */
  logException(error: unknown, options?: LogOptions): void;
  setTag(key: string, value: string): void;
  setContext(key: string, value: Record<string, unknown> | null): void;
  addBreadcrumb(breadcrumb: Breadcrumb): void;
}

/** fatal and critical are errors too. */
export function isErrorType(type: LogType): boolean {
  return type === 'error' || type === 'fatal' || type === 'critical';
}

function consoleMethod(type: LogType): (...args: unknown[]) => void {
  if (isErrorType(type)) return console.error;
  if (type === 'warning') return console.warn;
  if (type === 'debug') return console.debug;
  if (type === 'info') return console.info;
  return console.log;
}

function extras(options?: LogOptions): unknown[] {
  return [options?.data, options?.context].filter((value) => value !== undefined);
}

export const consoleLoggingProvider: LoggingProvider = {
  logMessage: (message, options) => consoleMethod(options?.type ?? 'log')(message, ...extras(options)),
  logException: (error, options) => consoleMethod(options?.type ?? 'info')(error, ...extras(options)),
  setTag: () => undefined,
  setContext: () => undefined,
  addBreadcrumb: (breadcrumb) => console.debug(`[${breadcrumb.category}] ${breadcrumb.message}`),
};

let provider: LoggingProvider = consoleLoggingProvider;

export function setLoggingProvider(value: LoggingProvider): void {
  provider = value;
}

export function getLoggingProvider(): LoggingProvider {
  return provider;
}
