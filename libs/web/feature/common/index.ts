export * from './StartupGate';
export * from './ErrorScreens';
export * from './FailureHost';
export * from './DevMenu';
