export * from './navigation';
export * from './useTextInputAttributes';
export * from './usePipelineCursorPositioning';
export * from './usePageVisible';
export * from './hotkeys';
export * from './useMediaQuery';
export * from './chatRouteParameter';
