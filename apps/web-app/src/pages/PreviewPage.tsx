export { PreviewScreen as default } from '@quorvanta/web-feature/submission';
