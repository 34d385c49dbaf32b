// Deep links on the web side: the link source, the provider that runs pending actions, their effects.
export * from './DeepLinkProvider';
export * from './useDeeplink';
export * from './runDeepLinkAction';
export * from './linkHandler';
export * from './useDeeplinkHint';
