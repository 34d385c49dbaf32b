import { defineSection } from '../section';

// Changing the password of an account that has one.
export const Password = defineSection({
  de: {
    headline: 'Passwort ändern',
    oldPassword: 'Altes Passwort',
    newPassword: 'Neues Passwort',
    repeatPassword: 'Neues Passwort wiederholen',
    submit: 'Passwort ändern',
    serverError: 'Altes und neues Passwort müssen sich unterscheiden',
    passwordChanged: 'Passwort geändert',
    oldPasswordNotCorrect: 'Dein altes Passwort ist nicht korrekt',
    passwordNotSetInfo:
      'Du meldest dich mit einem Code per E-Mail an und hast kein Passwort. Unter „Passwort festlegen“ kannst du eins festlegen.',
    withPassword: 'Lieber ohne Passwort? [Mit Code per E-Mail anmelden](logincode)',
    loginCodeTitle: 'Anmelden mit Code',
    loginCodeDescription:
      'Statt mit Passwort meldest du dich dann mit einem Code an, den wir dir bei jeder Anmeldung per E-Mail schicken. Wir schicken dir einen Link, mit dem du dein Passwort entfernst.',
    loginCodeSubmit: 'Link zum Entfernen senden',
    loginCodeSent: 'Bestätigungslink versendet',
  },
  en: {
    headline: 'Change password',
    oldPassword: 'Old password',
    newPassword: 'New password',
    repeatPassword: 'Repeat the new password',
    submit: 'Change password',
    serverError: 'The old and the new password must differ',
    passwordChanged: 'Password changed',
    oldPasswordNotCorrect: 'Your old password is not correct',
    passwordNotSetInfo: 'You sign in with a code by e-mail and have no password. You can set one under “Set password”.',
    withPassword: 'Rather without a password? [Sign in with a code by e-mail](logincode)',
    loginCodeTitle: 'Sign in with a code',
    loginCodeDescription:
      'Instead of a password you then sign in with a code we e-mail you each time. We will send you a link that removes your password.',
    loginCodeSubmit: 'Send the removal link',
    loginCodeSent: 'Confirmation link sent',
  },
});
