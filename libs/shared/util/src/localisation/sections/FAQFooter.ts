import { defineSection } from '../section';

export const FAQFooter = defineSection({
  de: { label: 'Häufige Fragen' },
  en: { label: 'Frequently asked questions' },
});
