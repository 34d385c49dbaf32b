import { defineSection } from '../section';

export const deleteMessageHandler = defineSection({
  de: {
    deleteAnswerQuestion: 'Antwort löschen?',
    deleteLastAnswerDescription:
      'Möchtest du deine letzte Antwort löschen? Die Frage wird dir dann noch einmal gestellt.',
    deleteAnswerQuestionDescription:
      'Möchtest du diese und alle folgenden Antworten wirklich löschen? Dieser Vorgang kann nicht wieder rückgängig gemacht werden.\nAlternativ kannst du die Antwort auch bearbeiten.',
    deleteAnswerNotPossible: 'Antwort löschen nicht möglich',
    deleteAnswerNotPossibleDescription: 'Diese Antwort kann leider nicht gelöscht werden.',
    deleteDuringEditError:
      'Du befindest dich aktuell im Bearbeitungsmodus. Schließe zunächst die Bearbeitung ab, um diese Antwort löschen zu können.',
    submissionIsNecessaryAfterDeleteInfo:
      'Nach dem Löschen musst du erneut abgeben, da du deine Steuererklärung bereits abgeschlossen hast.',
    forceDelete: 'Trotzdem löschen',
    goBackTillHere: 'Bis hierhin zurück',
    delete: 'Löschen',
    deleteFailed: 'Die Antwort konnte nicht gelöscht werden.',
  },
  en: {
    deleteAnswerQuestion: 'Delete answer?',
    deleteLastAnswerDescription: 'Do you want to delete your last answer? The question will then be asked again.',
    deleteAnswerQuestionDescription:
      'Do you really want to delete this and all following answers? This cannot be undone.\nAlternatively you can edit the answer.',
    deleteAnswerNotPossible: 'Delete answer not possible',
    deleteAnswerNotPossibleDescription: 'Sorry, this answer cannot be deleted.',
    deleteDuringEditError: 'You are currently in edit mode. Finish the edit first to be able to delete this answer.',
    submissionIsNecessaryAfterDeleteInfo:
      'After deleting you have to submit again, since you have already completed your tax return.',
    forceDelete: 'Delete anyway',
    goBackTillHere: 'Yes, delete answers',
    delete: 'Delete',
    deleteFailed: 'The answer could not be deleted.',
  },
});
