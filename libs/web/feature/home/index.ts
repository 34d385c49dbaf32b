// Screens of the home feature.
export * from './Welcome';
export * from './notifications';
