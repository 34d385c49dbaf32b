// Screens of the home feature.
export * from './Welcome';
export * from './Home';
export * from './YearCard';
export * from './AboutDialog';
export * from './notifications';
