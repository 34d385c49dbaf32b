import { defineSection } from '../section';

// The overview of a legacy chat's sections and how far each got.
export const SectionsOverview = defineSection({
  de: {
    headline: 'Fortschritt',
    allDone: 'Super, du hast alle Aufgaben abgearbeitet und die Steuererklärung geschafft!',
    almostDone: 'Super, du hast es fast geschafft. Den Rest erledigst du sicher in wenigen Minuten.',
    halfDone: 'Gratuliere, du hast schon mehr als die Hälfte geschafft. Es liegen nur noch wenige Aufgaben vor dir.',
    sectionDone:
      'Du hast gerade Aufgabe {title} abgeschlossen. Mach weiter so und du hast die Steuererklärung bald geschafft!',
    sectionEdit:
      'Du befindest dich in der Aufgabe {title}. Mach weiter so und du hast die Steuererklärung bald geschafft!',
    motivation: 'Mach weiter so und du hast die Steuererklärung bald geschafft!',
    done: 'Erledigt',
    skipped: 'Übersprungen',
    percent: '{percent} %',
  },
  en: {
    headline: 'Progress',
    allDone: 'Great, you have worked through every task and finished your tax return!',
    almostDone: 'Great, you are almost there. You will surely do the rest in a few minutes.',
    halfDone: 'Congratulations, you have done more than half. Only a few tasks are left.',
    sectionDone: 'You have just finished the task {title}. Keep it up and your tax return will soon be done!',
    sectionEdit: 'You are in the task {title}. Keep it up and your tax return will soon be done!',
    motivation: 'Keep it up and your tax return will soon be done!',
    done: 'Done',
    skipped: 'Skipped',
    percent: '{percent} %',
  },
});
