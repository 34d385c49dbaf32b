export { TaskChatScreen as default } from '@quorvanta/web-feature/years';
