// Error reports go to Sentry in production builds that name a project address (VITE_SENTRY_DSN at build
// time); every other build keeps logging to the console. The build fixes the address (empty for every other
// build, see vite.config.ts), so only a build that reports contains the SDK, as a chunk of its own.
import { setLoggingProvider, type LoggingProvider, type LogType } from '@quorvanta/util';
import type * as SentrySdk from '@sentry/browser';
import { BUILD_VALUES } from './buildValues';

type Sentry = Pick<typeof SentrySdk, 'captureMessage' | 'captureException' | 'setTag' | 'setContext' | 'addBreadcrumb'>;

const LEVELS: Record<LogType, SentrySdk.SeverityLevel> = {
  log: 'log',
  debug: 'debug',
  info: 'info',
  warning: 'warning',
  error: 'error',
  fatal: 'fatal',
  critical: 'fatal',
};

export function sentryLoggingProvider(sentry: Sentry): LoggingProvider {
  return {
    logMessage: (message, options) =>
      void sentry.captureMessage(message, {
        level: LEVELS[options?.type ?? 'log'],
        extra: options?.data,
        contexts: options?.context && { details: options.context },
      }),
    logException: (error, options) =>
      void sentry.captureException(error, {
        level: LEVELS[options?.type ?? 'info'],
        extra: options?.data,
        contexts: options?.context && { details: options.context },
      }),
    setTag: (key, value) => sentry.setTag(key, value),
    setContext: (key, value) => sentry.setContext(key, value),
    addBreadcrumb: ({ category, message, type }) =>
      sentry.addBreadcrumb({ category, message, level: LEVELS[type ?? 'info'] }),
  };
}

export async function installErrorReporting(): Promise<void> {
  // Read where it is tested: a build replaces it with a literal, and an empty one drops the import below.
  if (!import.meta.env.VITE_SENTRY_DSN) return;
  const sentry = await import('@sentry/browser');
  sentry.init({
    dsn: import.meta.env.VITE_SENTRY_DSN,
    release: BUILD_VALUES.VERSION,
    environment: BUILD_VALUES.ENV,
    integrations: [sentry.browserTracingIntegration()],
    tracesSampleRate: 0.1,
  });
  setLoggingProvider(sentryLoggingProvider(sentry));
}
