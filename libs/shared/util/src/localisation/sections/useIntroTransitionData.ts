import { defineSection } from '../section';

// The transition after the introduction, leading into the tax year.
export const useIntroTransitionData = defineSection({
  de: {
    done: 'Erfolgreich registriert!',
    next: 'Weiter mit {title:string}',
    start: 'Mit Steuerjahr starten',
  },
  en: {
    done: 'Successfully registered!',
    next: 'Continue with {title:string}',
    start: 'Start with the tax year',
  },
});
