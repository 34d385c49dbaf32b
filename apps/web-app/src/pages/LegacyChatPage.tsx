export { LegacyChatScreen as default } from '@quorvanta/web-feature/years';
