// Shared components, hosts and styles. Import './styles.css' once in the application.
export * from './animation';
export * from './theme';
export * from './components/Spinner';
export * from './components/Button';
export * from './components/InfoBox';
export * from './components/ContentDialog';
export * from './components/Alert';
export * from './components/FormControls';
export * from './components/Logo';
export * from './components/Markdown';
export * from './components/TextWithActions';
export * from './links';
export * from './hosts/AlertHost';
export * from './hosts/DialogHost';
export * from './hosts/ToastArea';
