import { defineSection } from '../section';

export const deleteMessageHandler = defineSection({
  de: {
    deleteAnswerQuestion: 'Antwort löschen?',
    deleteLastAnswerDescription:
      'Möchtest du deine letzte Antwort löschen? Die Frage wird dir dann noch einmal gestellt.',
    delete: 'Löschen',
    deleteFailed: 'Die Antwort konnte nicht gelöscht werden.',
  },
  en: {
    deleteAnswerQuestion: 'Delete answer?',
    deleteLastAnswerDescription: 'Do you want to delete your last answer? The question will then be asked again.',
    delete: 'Delete',
    deleteFailed: 'The answer could not be deleted.',
  },
});
