import { defineSection } from '../section';

export const common = defineSection({
  de: { copySuccess: 'In die Zwischenablage kopiert', copyError: 'Fehler beim Kopieren', close: 'Schließen' },
  en: { copySuccess: 'Copied to the clipboard', copyError: 'Copying failed', close: 'Close' },
});
