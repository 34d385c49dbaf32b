import { defineSection } from '../section';

export const supportHook = defineSection({
  de: { cancel: 'Abbrechen', helpNeeded: 'Hilfe benötigt' },
  en: { cancel: 'Cancel', helpNeeded: 'Help needed' },
});
