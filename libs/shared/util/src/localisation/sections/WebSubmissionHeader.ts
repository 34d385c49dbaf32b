import { defineSection } from '../section';

export const WebSubmissionHeader = defineSection({
  de: { taxYear: 'Steuerjahr', back: 'Zurück' },
  en: { taxYear: 'Tax Year', back: 'Back' },
});
