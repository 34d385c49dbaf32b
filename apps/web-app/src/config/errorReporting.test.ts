import { describe, expect, it, vi } from 'vitest';
import type { LogType } from '@quorvanta/util';
import { sentryLoggingProvider } from './errorReporting';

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
