import { defineSection } from '../section';

export const sendMessageAction = defineSection({
  de: {
    outOfSync: 'Chat ist nicht aktuell',
    reloadingChatBecauseOfError: 'Ein Problem ist aufgetreten. Der Chat wird neu geladen.',
  },
  en: {
    outOfSync: 'Chat Out of Sync',
    reloadingChatBecauseOfError: 'A problem has occurred. The chat is being reloaded.',
  },
});
