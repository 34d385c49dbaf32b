import { defineSection } from '../section';

// The header of a task's screen.
export const Task = defineSection({
  de: {
    backButton: 'Übersicht',
    backHome: 'Zur Startseite',
    help: 'Hilfe',
    progress: 'Fortschritt der Aufgabe',
  },
  en: {
    backButton: 'Overview',
    backHome: 'To the start page',
    help: 'Help',
    progress: 'Progress of the task',
  },
});
