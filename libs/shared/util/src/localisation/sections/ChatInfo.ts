import { defineSection } from '../section';

export const ChatInfo = defineSection({
  de: {
    title: 'Hilfe',
    close: 'Hilfe schließen',
    showMessage: 'Zur Nachricht',
    fallbackText:
      'Wir haben an dieser Stelle leider noch keinen Hilfetext für dich. Melde dich doch einfach mit deiner Frage bei uns im Support. Wir helfen dir gerne weiter 😊',
  },
  en: {
    title: 'Help',
    close: 'Close the help',
    showMessage: 'To the message',
    fallbackText:
      'Unfortunately we do not have a help text for you here yet. Just contact our support with your question. We are happy to help 😊',
  },
});
