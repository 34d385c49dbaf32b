import { defineSection } from '../section';

export const Language = defineSection({
  de: {
    headline: 'Sprache',
    description: 'In welcher Sprache möchtest du Quorvanta nutzen?',
    error: 'Die Sprache konnte nicht gespeichert werden.',
  },
  en: {
    headline: 'Language',
    description: 'Which language would you like to use Quorvanta in?',
    error: 'The language could not be saved.',
  },
});
