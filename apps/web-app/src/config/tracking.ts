// The analytics services this build hands tracking events and page views to. None is configured:
// a service needs its account keys from the build configuration and the user's consent before it may
// receive anything, and this build has neither, so events stay in the application.
import { getDebug } from '@quorvanta/feature/ui';
import { createAnalyticsProvider, type AnalyticsService } from '@quorvanta/web-util';

const ANALYTICS_SERVICES: readonly AnalyticsService[] = [];

export const analytics = createAnalyticsProvider(ANALYTICS_SERVICES, getDebug);
