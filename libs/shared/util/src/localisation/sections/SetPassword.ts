import { defineSection } from '../section';

// Setting a first password, or a new one for a forgotten one, through a mailed link.
export const SetPassword = defineSection({
  de: {
    headline: 'Passwort festlegen',
    headlineReset: 'Neues Passwort festlegen',
    infoStart:
      'Wir schicken dir einen Link an {email:string}. Über ihn legst du dein Passwort fest – so wissen wir, dass du es bist.',
    start: 'Link senden',
    success: 'Bestätigungslink versendet. Öffne den Link in der E-Mail an {email:string}.',
    newPassword: 'Neues Passwort',
    repeatPassword: 'Passwort wiederholen',
    submit: 'Passwort speichern',
    passwordSet: 'Dein Passwort ist festgelegt. Du kannst dich ab jetzt damit anmelden.',
    passwordChanged: 'Dein Passwort wurde geändert. Melde dich jetzt mit dem neuen Passwort an.',
    toHome: 'Weiter',
    toLogin: 'Zur Anmeldung',
    confirmationTimedOut: 'Der Link ist abgelaufen. Bitte fordere einen neuen an.',
    confirmationNotFound: 'Der Link ist nicht gültig oder wurde schon benutzt.',
    settingPasswordError: 'Fehler beim Setzen des Passworts',
  },
  en: {
    headline: 'Set password',
    headlineReset: 'Set a new password',
    infoStart: 'We will send a link to {email}. You set your password through it – that way we know it is you.',
    start: 'Send link',
    success: 'Confirmation link sent. Open the link in the e-mail to {email}.',
    newPassword: 'New password',
    repeatPassword: 'Repeat the password',
    submit: 'Save password',
    passwordSet: 'Your password is set. From now on you can sign in with it.',
    passwordChanged: 'Your password has been changed. Sign in with the new password now.',
    toHome: 'Continue',
    toLogin: 'To sign-in',
    confirmationTimedOut: 'The link has expired. Please request a new one.',
    confirmationNotFound: 'The link is not valid or has been used already.',
    settingPasswordError: 'Error setting the password',
  },
});
