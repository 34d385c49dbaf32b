import { defineSection } from '../section';

export const ReadonlyInfo = defineSection({
  de: {
    description:
      'Du kannst hier {action}, sobald du die gekennzeichneten Aufgaben aus der Übersicht aktualisiert hast.',
    edit: 'editieren',
    continue: 'weitermachen',
    buttonLabel: 'Zur Übersicht',
  },
  en: {
    description: 'You can {action} here as soon as you have updated the marked tasks from the overview.',
    edit: 'edit',
    continue: 'continue',
    buttonLabel: 'To the overview',
  },
});
