// The navigation bar of the main layout.
export * from './Navigation';
export * from './MainLayout';
