import { defineSection } from '../section';

// The year status card: what to do next.
export const TaskStatus = defineSection({
  de: {
    unsupported: { headline: 'Steuerfall nicht unterstützt', description: 'Dein Steuerfall wird nicht unterstützt.' },
    editedAfterSubmission: {
      headline: 'Steuererklärung bearbeitet',
      description: 'Gib deine Steuererklärung erneut ab.',
      button: 'Jetzt abgeben',
    },
    submitted: { headline: 'Erfolgreich abgegeben', description: 'Du hast bereits erfolgreich abgegeben.' },
    readyForSubmission: {
      headline: 'Glückwunsch',
      description: 'Du hast alle Aufgaben abgeschlossen.',
      button: 'Jetzt einreichen',
    },
    revalidation: {
      description: '✏️ Deine Bearbeitung in **"{0}"** hatte Auswirkungen, die jetzt woanders angepasst werden müssen.',
      descriptionWithoutTask: '✏️ Eine Bearbeitung hatte Auswirkungen, die jetzt woanders angepasst werden müssen.',
    },
    edit: {
      description: '✏️ Schließe deine Bearbeitung in **"{0}"** ab, um mit den anderen Aufgaben weitermachen zu können.',
      button: 'Fortsetzen',
    },
    inProgress: { headline: 'Weiter so!', description: 'Schließe alle Aufgaben ab.', button: 'Weiter mit {0:string}' },
    cancel: 'Abbrechen',
  },
  en: {
    unsupported: { headline: 'Tax case not supported', description: 'Your tax case is not supported.' },
    editedAfterSubmission: {
      headline: 'Tax return edited',
      description: 'Submit your tax return again.',
      button: 'Submit now',
    },
    submitted: { headline: 'Successfully submitted', description: 'You have already submitted successfully.' },
    readyForSubmission: {
      headline: 'Congratulations',
      description: 'You have completed all tasks.',
      button: 'Submit now',
    },
    revalidation: {
      description: '✏️ Your edit in **"{0}"** had effects that now need to be adjusted elsewhere.',
      descriptionWithoutTask: '✏️ An edit had effects that now need to be adjusted elsewhere.',
    },
    edit: {
      description: '✏️ Finish your edit in **"{0}"** to carry on with the other tasks.',
      button: 'Continue',
    },
    inProgress: { headline: 'Keep it up!', description: 'Complete all tasks.', button: 'Continue with {0:string}' },
    cancel: 'Cancel',
  },
});
