import { defineSection } from '../section';

// The pills over a task's chat and the cards they open to.
export const ChatPills = defineSection({
  de: {
    label: 'Hinweise zur Aufgabe',
    close: 'Schließen',
    refundPillActionButton: 'So berechnen wir dein Ergebnis',
    networkErrorTitle: 'Fehler',
    networkErrorDescription: 'Nachricht konnte nicht verschickt werden.',
    networkErrorActionButton: 'Erneut versuchen',
    networkPendingTitle: 'Senden',
    networkPendingDescription: 'Verzögerung beim Versenden der Nachricht.',
    editPillTitle: 'Bearbeitung',
    editPillDescription: 'Hier kannst du gesendete Nachrichten ändern und bei Bedarf rückgängig machen.',
    editPillActionButton: 'Abbrechen',
    mandatoryPillTitle: 'Abgabepflicht',
  },
  en: {
    label: 'Notes on this task',
    close: 'Close',
    refundPillActionButton: 'How we calculate your result',
    networkErrorTitle: 'Error',
    networkErrorDescription: 'The message could not be sent.',
    networkErrorActionButton: 'Try again',
    networkPendingTitle: 'Sending',
    networkPendingDescription: 'Sending the message is taking longer than usual.',
    editPillTitle: 'Editing',
    editPillDescription: 'Here you can change sent messages and undo them if necessary.',
    editPillActionButton: 'Cancel',
    mandatoryPillTitle: 'Filing obligation',
  },
});
