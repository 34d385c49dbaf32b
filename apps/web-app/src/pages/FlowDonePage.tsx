export { FlowDoneScreen as default } from '@quorvanta/web-feature/submission';
