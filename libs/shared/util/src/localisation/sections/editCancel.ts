import { defineSection } from '../section';

export const editCancel = defineSection({
  de: {
    headline: 'Bearbeitungsmodus abbrechen',
    description:
      'Du kannst den Vorgang abbrechen, damit löscht du aber alle Änderungen die du im Bearbeitungsmodus begonnen hast.',
    yes: 'Ja, abbrechen',
  },
  en: {
    headline: 'Cancel edit mode',
    description: 'You can cancel the process, but this will delete all changes you started in edit mode.',
    yes: 'Yes, cancel',
  },
});
