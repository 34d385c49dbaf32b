import { defineSection } from '../section';

export const BetaTag = defineSection({
  de: { title: 'Testphase' },
  en: { title: 'Testing Phase' },
});
