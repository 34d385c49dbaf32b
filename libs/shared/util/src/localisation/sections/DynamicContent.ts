import { defineSection } from '../section';

export const DynamicContent = defineSection({
  de: {
    more: 'Mehr lesen',
    loading: 'Inhalt wird geladen',
    loadFailed: 'Laden des Inhalts fehlgeschlagen.',
    retry: 'Erneut versuchen',
  },
  en: {
    more: 'Read more',
    loading: 'Loading the content',
    loadFailed: 'Loading the content failed.',
    retry: 'Try again',
  },
});
