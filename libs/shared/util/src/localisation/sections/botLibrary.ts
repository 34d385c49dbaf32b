import { defineSection } from '../section';

// Validation and action texts of the answer pipelines, read through the language provider.
export const botLibrary = defineSection({
  de: {
    required: 'Bitte gib eine Antwort ein.',
  },
  en: {
    required: 'Please enter an answer.',
  },
});
