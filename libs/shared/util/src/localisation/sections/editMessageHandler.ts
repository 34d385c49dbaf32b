import { defineSection } from '../section';

export const editMessageHandler = defineSection({
  de: {
    editAnswerNotPossible: 'Antwort bearbeiten nicht möglich',
    editAnswerNotPossibleDescription: 'Diese Antwort kann leider nicht bearbeitet werden.',
    editDuringEditError:
      'Du befindest dich aktuell im Bearbeitungsmodus. Schließe zunächst die Bearbeitung ab, um diese Antwort ändern zu können.',
    editAnswerQuestion: 'Antwort bearbeiten?',
    editAnswerQuestionDescription:
      'Nach dem Bearbeiten musst du erneut abgeben, da du deine Steuererklärung bereits abgeschlossen hast.\nBist du dir sicher, dass du trotzdem bearbeiten möchtest?',
    forceEdit: 'Trotzdem bearbeiten',
    editFailed: 'Die Bearbeitung ist fehlgeschlagen.',
  },
  en: {
    editAnswerNotPossible: 'Edit answer not possible',
    editAnswerNotPossibleDescription: 'Sorry, this answer cannot be edited.',
    editDuringEditError: 'You are currently in edit mode. Finish the edit first to be able to change this answer.',
    editAnswerQuestion: 'Edit answer?',
    editAnswerQuestionDescription:
      'After editing you have to submit again, since you have already completed your tax return.\nAre you sure you want to edit anyway?',
    forceEdit: 'Edit anyway',
    editFailed: 'The edit failed.',
  },
});
