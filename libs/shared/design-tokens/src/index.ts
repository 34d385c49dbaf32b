export * from './colors';
export * from './scales';
export * from './cssVariables';
export * from './colorMode';
