import { defineSection } from '../section';

export const TaskBlocking = defineSection({
  de: {
    tag: 'Aktualisierung notwendig',
    headline: 'Abhängigkeiten entdeckt 🧐',
    description:
      'Einige Anforderungen haben sich durch {reason} geändert und müssen nun aktualisiert werden. Kehre zurück zur Übersicht und fahre fort.',
    yourEdit: 'deine Bearbeitung',
    taskReset: 'das Zurücksetzen der Aufgabe',
    button: 'Zur Übersicht',
  },
  en: {
    tag: 'Update required',
    headline: 'Dependencies discovered 🧐',
    description:
      'Some requirements have changed due to {reason} and now need to be updated. Return to the overview and continue.',
    yourEdit: 'your edits',
    taskReset: 'resetting the task',
    button: 'To the overview',
  },
});
