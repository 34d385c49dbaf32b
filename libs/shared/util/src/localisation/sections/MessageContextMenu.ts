import { defineSection } from '../section';

export const MessageContextMenu = defineSection({
  de: {
    open: 'Aktionen zu dieser Antwort',
    edit: 'Bearbeiten',
    delete: 'Löschen',
    copy: 'Kopieren',
    debugInfo: 'Debug Info',
  },
  en: { open: 'Actions for this answer', edit: 'Edit', delete: 'Delete', copy: 'Copy', debugInfo: 'Debug Info' },
});
