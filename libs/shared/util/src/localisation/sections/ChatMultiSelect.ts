import { defineSection } from '../section';

export const ChatMultiSelect = defineSection({
  de: { submit: 'Weiter', choices: 'Auswahl' },
  en: { submit: 'Continue', choices: 'Choices' },
});
