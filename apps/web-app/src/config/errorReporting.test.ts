import { afterEach, describe, expect, it, vi } from 'vitest';
import { consoleLoggingProvider, getLoggingProvider, setLoggingProvider, type LogType } from '@quorvanta/util';
import { installErrorReporting, sentryLoggingProvider } from './errorReporting';

const sdk = vi.hoisted(() => ({ loaded: false, init: (() => undefined) as (options: unknown) => void }));
vi.mock('@sentry/browser', () => {
  sdk.loaded = true;
  return {
    init: (options: unknown) => sdk.init(options),
    browserTracingIntegration: () => ({ name: 'BrowserTracing' }),
    captureMessage: vi.fn(),
    captureException: vi.fn(),
    setTag: vi.fn(),
    setContext: vi.fn(),
    addBreadcrumb: vi.fn(),
  };
});

function fakeSentry() {
  return {
    captureMessage: vi.fn(),
    captureException: vi.fn(),
    setTag: vi.fn(),
    setContext: vi.fn(),
    addBreadcrumb: vi.fn(),
  };
}

describe('error reporting provider', () => {
  it.each<[LogType | undefined, string]>([
    [undefined, 'log'],
    ['warning', 'warning'],
    ['error', 'error'],
    ['fatal', 'fatal'],
    ['critical', 'fatal'],
  ])('reports a message of type %s with level %s', (type, level) => {
    const sentry = fakeSentry();
    sentryLoggingProvider(sentry as never).logMessage('Init: Error initializing Config: x', { type, data: { a: 1 } });
    expect(sentry.captureMessage).toHaveBeenCalledWith(
      'Init: Error initializing Config: x',
      expect.objectContaining({ level, extra: { a: 1 } }),
    );
  });

  it('reports exceptions as info unless told otherwise, and passes breadcrumbs and tags on', () => {
    const sentry = fakeSentry();
    const provider = sentryLoggingProvider(sentry as never);
    const error = new Error('boom');
    provider.logException(error);
    provider.addBreadcrumb({ category: 'login', message: 'user will log in' });
    provider.setTag('env', 'prod');
    expect(sentry.captureException).toHaveBeenCalledWith(error, expect.objectContaining({ level: 'info' }));
    expect(sentry.addBreadcrumb).toHaveBeenCalledWith({
      category: 'login',
      message: 'user will log in',
      level: 'info',
    });
    expect(sentry.setTag).toHaveBeenCalledWith('env', 'prod');
  });
});

describe('installing error reporting', () => {
  afterEach(() => {
    vi.unstubAllEnvs();
    setLoggingProvider(consoleLoggingProvider);
  });

  // A build without a project address has an empty one here, and nothing may reach for the SDK.
  it('keeps the console and leaves the SDK alone without a project address', async () => {
    vi.stubEnv('VITE_SENTRY_DSN', '');
    await installErrorReporting();
    expect(sdk.loaded).toBe(false);
    expect(getLoggingProvider()).toBe(consoleLoggingProvider);
  });

  it('starts the SDK with the project address and sends logs to it', async () => {
    vi.stubEnv('VITE_SENTRY_DSN', 'https://key@reports.example.invalid/1');
    const init = vi.fn();
    sdk.init = init;
    await installErrorReporting();
    expect(init).toHaveBeenCalledWith(
      expect.objectContaining({ dsn: 'https://key@reports.example.invalid/1', tracesSampleRate: 0.1 }),
    );
    expect(getLoggingProvider()).not.toBe(consoleLoggingProvider);
  });
});
