import { defineSection } from '../section';

// Changing the address of a code-only account: first the old address is confirmed, then the new one.
export const SetEmail = defineSection({
  de: {
    headline: 'E-Mail-Adresse ändern',
    info: 'Damit niemand sonst deine Adresse ändern kann, bestätigst du zuerst deine aktuelle Adresse {email:string}.',
    start: 'Bestätigungslink senden',
    success: 'Bestätigungslink versendet. Öffne den Link in der E-Mail an {email:string}.',
    currentEmail: 'Bisherige Adresse: {email:string}',
    newEmail: 'Neue E-Mail-Adresse',
    submit: 'Weiter',
    emailSet: 'Deine neue E-Mail-Adresse ist bestätigt und gilt ab jetzt für dein Konto.',
    toHome: 'Weiter',
    confirmationTimedOut: 'Der Link ist abgelaufen. Bitte fordere einen neuen an.',
    confirmationNotFound: 'Der Link ist nicht gültig oder wurde schon benutzt.',
    settingEmailError: 'Fehler beim Setzen der E-Mail',
  },
  en: {
    headline: 'Change e-mail address',
    info: 'So that nobody else can change your address, you first confirm your current address {email}.',
    start: 'Send confirmation link',
    success: 'Confirmation link sent. Open the link in the e-mail to {email}.',
    currentEmail: 'Previous address: {email}',
    newEmail: 'New e-mail address',
    submit: 'Continue',
    emailSet: 'Your new e-mail address is confirmed and counts for your account from now on.',
    toHome: 'Continue',
    confirmationTimedOut: 'The link has expired. Please request a new one.',
    confirmationNotFound: 'The link is not valid or has been used already.',
    settingEmailError: 'Error setting the e-mail address',
  },
});
