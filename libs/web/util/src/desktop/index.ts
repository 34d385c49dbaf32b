// The desktop shell as the page sees it: bridge calls, shell events and the wrappers built on them.
export * from './shellBridge';
export * from './shellLinks';
export * from './files';
export * from './useFileDropHandler';
export * from './download';
export * from './openExternalLink';
export * from './credentials';
export * from './passwordKeeper';
export * from './updates';
export * from './DesktopUpdater';
export { isDesktopBuild } from './buildTarget';
