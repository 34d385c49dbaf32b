export { CheckScreen as default } from '@quorvanta/web-feature/submission';
