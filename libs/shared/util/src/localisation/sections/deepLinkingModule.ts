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
    continue: 'Weiter',
    alreadyLoggedIn: 'Bereits angemeldet',
    passwordDeleteTitle: 'Anmelden mit Code',
    passwordDeleted: 'Passwortlose Anmeldung aktiviert',
    passwordDeletedDescription: 'Ab jetzt meldest du dich mit einem Code an, den wir dir per E-Mail schicken.',
    errorDeletingPassword: 'Fehler beim Löschen des Passworts',
  },
  en: {
    emailConfirmation: 'E-mail confirmation',
    emailConfirmed: 'Thank you! Your e-mail address is now confirmed.',
    emailAlreadyInUse: 'E-mail address already in use',
    confirmationTimedOut: 'The confirmation code has expired',
    confirmationNotFound: 'The confirmation code is not valid',
    errorConfirmingEmail: 'Error confirming the e-mail address',
    back: 'Back',
    continue: 'Continue',
    alreadyLoggedIn: 'Already signed in',
    passwordDeleteTitle: 'Sign in with a code',
    passwordDeleted: 'Sign-in without a password activated',
    passwordDeletedDescription: 'From now on you sign in with a code we send you by e-mail.',
    errorDeletingPassword: 'Error deleting the password',
  },
});
