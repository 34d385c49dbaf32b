import { defineSection } from '../section';

export const ChangeProfile = defineSection({
  de: {
    headline: 'Name',
    forename: 'Vorname',
    surname: 'Nachname',
    save: 'Speichern',
    success: 'Änderungen gespeichert',
    error: 'Deine Änderungen konnten nicht gespeichert werden. Bitte versuche es erneut.',
  },
  en: {
    headline: 'Name',
    forename: 'First name',
    surname: 'Last name',
    save: 'Save',
    success: 'Changes saved',
    error: 'Your changes could not be saved. Please try again.',
  },
});
