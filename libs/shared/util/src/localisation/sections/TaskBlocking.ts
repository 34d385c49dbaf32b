import { defineSection } from '../section';

// The dialog that blocks a task whose answers must be updated first.
export const TaskBlocking = defineSection({
  de: {
    tag: 'Aktualisierung notwendig',
    headline: 'Abhängigkeiten entdeckt 🧐',
    description:
      'Einige Anforderungen haben sich durch {reason:string} geändert und müssen nun aktualisiert werden. Kehre zurück zur Übersicht und fahre fort.',
    yourEdit: 'deine Bearbeitung',
    taskReset: 'das Zurücksetzen der Aufgabe',
    button: 'Zur Übersicht',
  },
  en: {
    tag: 'Update needed',
    headline: 'Dependencies found 🧐',
    description:
      'Some requirements have changed through {reason:string} and now need to be updated. Go back to the overview and carry on.',
    yourEdit: 'your edit',
    taskReset: 'resetting the task',
    button: 'To the overview',
  },
});
