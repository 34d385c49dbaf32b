import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  createTrackingFunction,
  getLoggingProvider,
  setLoggingProvider,
  setTrackingProvider,
  type CoreTrackingEvents,
} from '@quorvanta/util';
import { createAnalyticsProvider, type AnalyticsService } from './analytics';

const service = (name: string, suppressedInDebug: boolean, fail = false): AnalyticsService & { seen: string[] } => {
  const seen: string[] = [];
  return {
    name,
    suppressedInDebug,
    seen,
    track: (event) => {
      if (fail) throw new Error(`${name} is down`);
      seen.push(event);
    },
    pageView: (path) => {
      seen.push(`view ${path}`);
    },
  };
};

const consoleLogging = getLoggingProvider();
afterEach(() => {
  setTrackingProvider({ handleTrackingEvent: () => undefined });
  setLoggingProvider(consoleLogging);
});

describe('the analytics provider', () => {
  it.each([
    [false, ['registration', 'view /'], ['registration', 'view /']],
    [true, [], ['registration', 'view /']],
  ])('debug %s: suppressed service sees %o, the other %o', async (debug, suppressedSees, otherSees) => {
    const suppressed = service('suppressed', true);
    const other = service('other', false);
    const provider = createAnalyticsProvider([suppressed, other], () => debug);
    setTrackingProvider(provider);
    // Features reach the installed provider through their tracking function.
    await createTrackingFunction<CoreTrackingEvents>()('registration');
    await provider.pageView('/');
    expect(suppressed.seen).toEqual(suppressedSees);
    expect(other.seen).toEqual(otherSees);
  });

  it('logs a failing service and still reaches the others', async () => {
    const logException = vi.fn();
    setLoggingProvider({ ...consoleLogging, logException });
    const ok = service('ok', false);
    const provider = createAnalyticsProvider([service('down', false, true), ok], () => false);
    await expect(provider.handleTrackingEvent('login')).resolves.toBeUndefined();
    expect(ok.seen).toEqual(['login']);
    expect(logException).toHaveBeenCalledWith(
      expect.any(Error),
      expect.objectContaining({ context: { service: 'down' } }),
    );
  });
});
