import { defineSection } from '../section';

// The task overview of a task-based year.
export const Year = defineSection({
  de: {
    headline: 'Deine Steuererklärung',
    taxYear: 'Steuerjahr',
    refund: 'Rückerstattung',
    backPay: 'Nachzahlung',
    back: 'Zurück zur Startseite',
    revalidationTasks: 'Aktualisierungen notwendig',
    wipTasks: 'Fortsetzen',
    requiredAndRecommendedTasks: 'Deine Aufgaben',
    optionalTasks: 'Optionale Aufgaben',
    optionalTasksDescription:
      'Diese Aufgaben haben wir aussortiert, weil sie für deine Abgabe nicht relevant sind – kein Muss also.',
    showMore: 'Alle anzeigen',
    showLess: 'Weniger anzeigen',
    unsupportedHeadline: 'Steuerfall wird leider nicht unterstützt',
    unsupportedDescription:
      'Deine Angaben in {0:string} führen dazu, dass wir deinen Steuerfall leider nicht unterstützen können.',
    everythingDone: 'Alles erledigt 🥳',
    revalidation: 'Aktualisieren',
    editMode: 'In Bearbeitung',
    locked: 'Gesperrt',
    state: {
      done: 'Erledigt',
      editing: 'Begonnen',
      unsupported: 'Nicht unterstützt',
      open: 'Offen',
    },
  },
  en: {
    headline: 'Your tax return',
    taxYear: 'Tax year',
    refund: 'Refund',
    backPay: 'Back payment',
    back: 'Back to the start page',
    revalidationTasks: 'Updates needed',
    wipTasks: 'Continue',
    requiredAndRecommendedTasks: 'Your tasks',
    optionalTasks: 'Optional tasks',
    optionalTasksDescription:
      'We sorted these tasks out because they are not relevant for your return – so they are not a must.',
    showMore: 'Show all',
    showLess: 'Show less',
    unsupportedHeadline: 'Unfortunately your tax case is not supported',
    unsupportedDescription: 'Your answers in {0:string} mean that we unfortunately cannot support your tax case.',
    everythingDone: 'All done 🥳',
    revalidation: 'Update',
    editMode: 'Being edited',
    locked: 'Locked',
    state: {
      done: 'Done',
      editing: 'Started',
      unsupported: 'Not supported',
      open: 'Open',
    },
  },
});
