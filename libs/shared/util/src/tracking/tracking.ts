// Tracking plumbing: libraries build typed tracking functions; the application installs the provider.

export interface TrackingProvider {
  handleTrackingEvent(name: string, parameters?: Record<string, unknown>): void | Promise<void>;
}

let provider: TrackingProvider = { handleTrackingEvent: () => undefined };

export function setTrackingProvider(value: TrackingProvider): void {
  provider = value;
}

export function getTrackingProvider(): TrackingProvider {
  return provider;
}

type ParameterArgs<P> = undefined extends P ? [parameters?: P] : [parameters: P];

/** A function of (event name, parameters) for a typed list of events; it reaches whatever provider is installed at call time. */
export function createTrackingFunction<E extends object>() {
  return <K extends Extract<keyof E, string>>(name: K, ...parameters: ParameterArgs<E[K]>) =>
    provider.handleTrackingEvent(name, parameters[0] as Record<string, unknown> | undefined);
}

/** Year information sent with year-related events. */
export interface YearTrackingInfo {
  yearId?: string;
  taxYear?: number;
  [key: string]: unknown;
}

export interface CoreTrackingEvents {
  registration: undefined;
  speeddate_start: undefined;
  declaration_purchase: YearTrackingInfo & { year?: number; revenue?: number; paymentMethod?: 'payNow' | 'payLater' };
  edit_start: YearTrackingInfo & { nodeId?: string };
  edit_cancel: YearTrackingInfo & { nodeId?: string };
  edit_finish: YearTrackingInfo;
  account_deleted: { state: string | undefined };
  login: undefined;
}

export const track = createTrackingFunction<CoreTrackingEvents>();
