import { defineSection } from '../section';

// The bar over a chat in edit mode.
export const EditLabel = defineSection({
  de: {
    edit: 'Bearbeitung',
    description: 'Hier kannst du gesendete Nachrichten ändern und bei Bedarf rückgängig machen.',
    cancel: 'Abbrechen',
  },
  en: {
    edit: 'Editing',
    description: 'Here you can change sent messages and undo them if necessary.',
    cancel: 'Cancel',
  },
});
