// Platform functions the libraries may call; each does nothing until the application provides it.
import type { ComponentType } from 'react';

export interface FunctionsProvider {
  requestStoreRating(): void;
  requestPushNotificationPermission(): void;
  checkPushNotificationPermission(): void;
  removeFCMToken(): void;
  setAndlistenFCMToken(userId: string): void;
  requestTracking(): void;
  getAppReadyPromise(): Promise<void>;
  setDeepLink(url: string | null): Promise<void>;
  getDeepLink(): string | null | undefined;
  PDFComponent: ComponentType<{ uri: string }> | null;
  getPartnerName(): string | undefined;
  setTrackingUserId(userId: string): void;
  resetTrackingUserId(): void;
  refreshTrackingStatus(): void;
}

const nothing = () => undefined;

const defaults: FunctionsProvider = {
  requestStoreRating: nothing,
  requestPushNotificationPermission: nothing,
  checkPushNotificationPermission: nothing,
  removeFCMToken: nothing,
  setAndlistenFCMToken: nothing,
  requestTracking: nothing,
  getAppReadyPromise: () => Promise.resolve(),
  setDeepLink: () => Promise.resolve(),
  getDeepLink: nothing,
  PDFComponent: null,
  getPartnerName: nothing,
  setTrackingUserId: nothing,
  resetTrackingUserId: nothing,
  refreshTrackingStatus: nothing,
};

let provider: FunctionsProvider = defaults;

/** Merges the given functions over the current ones. */
export function setFunctionsProvider(functions: Partial<FunctionsProvider>): void {
  provider = { ...provider, ...functions };
}

export function getFunctionsProvider(): FunctionsProvider {
  return provider;
}
