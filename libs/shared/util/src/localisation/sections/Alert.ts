import { defineSection } from '../section';

export const Alert = defineSection({
  de: { alright: 'Alles klar', not: 'Nein, doch nicht' },
  en: { alright: 'All right', not: 'No' },
});
