// The application's tracking provider: hands every tracking event and page view to each configured
// analytics service. A failing service is logged and never stops the others or the caller.
import { getLoggingProvider, type TrackingProvider } from '@quorvanta/util';

export interface AnalyticsService {
  name: string;
  /** Debug mode keeps events and page views away from this service. */
  suppressedInDebug: boolean;
  track(event: string, parameters: Record<string, unknown> | undefined): void | Promise<void>;
  pageView(path: string): void | Promise<void>;
}

export interface AnalyticsProvider extends TrackingProvider {
  pageView(path: string): Promise<void>;
}

export function createAnalyticsProvider(
  services: readonly AnalyticsService[],
  isDebug: () => boolean,
): AnalyticsProvider {
  const fanOut = async (call: (service: AnalyticsService) => void | Promise<void>) => {
    const debug = isDebug();
    await Promise.all(
      services
        .filter((service) => !(debug && service.suppressedInDebug))
        .map(async (service) => {
          try {
            await call(service);
          } catch (error) {
            getLoggingProvider().logException(error, { type: 'warning', context: { service: service.name } });
          }
        }),
    );
  };
  return {
    handleTrackingEvent: (name, parameters) => fanOut((service) => service.track(name, parameters)),
    pageView: (path) => fanOut((service) => service.pageView(path)),
  };
}
