import { defineSection } from '../section';

// The confirmation before a task or a legacy year's chat is restarted.
export const useDeleteMessagesAlert = defineSection({
  de: {
    restartBot: '{botName} wirklich zurücksetzen?',
    restartTaskDescription:
      'Diese Aktion löscht die Aufgabe {taskTitle}. Alle anderen Aufgaben bleiben erhalten.\nDieser Schritt kann nicht rückgängig gemacht werden.',
    restartBotDescription:
      'Diese Aktion löscht deinen kompletten Chat-Verlauf dieses Jahres.\nDieser Schritt kann nicht rückgängig gemacht werden.',
    yesRestart: 'Ja, zurücksetzen',
    restartFailed: 'Das Zurücksetzen ist fehlgeschlagen.',
  },
  en: {
    restartBot: 'Really reset {botName}?',
    restartTaskDescription: 'This deletes the task {taskTitle}. All other tasks are kept.\nThis step cannot be undone.',
    restartBotDescription: "This deletes this year's whole chat history.\nThis step cannot be undone.",
    yesRestart: 'Yes, reset',
    restartFailed: 'The reset failed.',
  },
});
