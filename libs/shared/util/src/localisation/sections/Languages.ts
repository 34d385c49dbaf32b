import { defineSection } from '../section';

export const Languages = defineSection({
  de: { de: 'Deutsch', en: 'Englisch' },
  en: { de: 'German', en: 'English' },
});
