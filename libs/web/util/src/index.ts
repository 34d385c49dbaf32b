// Screen services, navigation and form helpers of the web screens. The desktop bridge is imported
// from "@quorvanta/web-util/desktop".
export * from './screen/alerts';
export * from './screen/dialogs';
export * from './screen/toasts';
export * from './screen/failure';
export * from './screen/storeRating';
export * from './navigation/routes';
export * from './form/caret';
export { openExternalLink } from './desktop/openExternalLink';
export * from './tracking/analytics';
