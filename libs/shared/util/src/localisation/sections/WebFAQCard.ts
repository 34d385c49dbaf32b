import { defineSection } from '../section';

export const WebFAQCard = defineSection({
  de: { description: 'Du hast noch Fragen? Schau dir [häufige Fragen](faq) an.' },
  en: { description: 'Still have questions? Have a look at the [frequently asked questions](faq).' },
});
