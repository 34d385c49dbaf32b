import { defineSection } from '../section';

export const deepLinkingModule = defineSection({
  de: {
    emailConfirmation: 'E-Mail-Bestätigung',
    emailConfirmed: 'Vielen Dank! Deine E-Mail-Adresse ist jetzt bestätigt.',
    emailAlreadyInUse: 'E-Mail-Adresse bereits vergeben',
    confirmationTimedOut: 'Der Bestätigungscode ist abgelaufen',
    confirmationNotFound: 'Der Bestätigungscode ist nicht valide',
    errorConfirmingEmail: 'Fehler beim Bestätigen der E-Mail-Adresse',
    back: 'Zurück',
    alreadyLoggedIn: 'Bereits angemeldet',
  },
  en: {
    emailConfirmation: 'E-mail confirmation',
    emailConfirmed: 'Thank you! Your e-mail address is now confirmed.',
    emailAlreadyInUse: 'E-mail address already in use',
    confirmationTimedOut: 'The confirmation code has expired',
    confirmationNotFound: 'The confirmation code is not valid',
    errorConfirmingEmail: 'Error confirming the e-mail address',
    back: 'Back',
    alreadyLoggedIn: 'Already signed in',
  },
});
