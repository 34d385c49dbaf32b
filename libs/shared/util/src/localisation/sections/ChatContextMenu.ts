import { defineSection } from '../section';

// The menu of the chat header.
export const ChatContextMenu = defineSection({
  de: { open: 'Menü des Chats', restart: 'Zurücksetzen' },
  en: { open: 'Chat menu', restart: 'Reset' },
});
