import { defineSection } from '../section';

// Changing the address of an account with password, or of one not yet confirmed.
export const Email = defineSection({
  de: {
    headline: 'E-Mail-Adresse',
    current: 'Aktuelle E-Mail-Adresse',
    waitingForConfirmation: 'Wartet auf Bestätigung: {email:string}',
    newEmail: 'Neue E-Mail-Adresse',
    password: 'Passwort',
    submit: 'E-Mail-Adresse ändern',
    submitPending: 'Adresse ändern und Aktivierungsmail senden',
    resendActivation: 'Aktivierungsmail erneut senden',
    newActivationMailSent: 'Neue Aktivierungsmail versandt',
    mailChangeSuccessful: 'Fast geschafft: Bestätige die neue Adresse über den Link in unserer E-Mail',
    wrongPW: 'Das eingegebene Passwort ist falsch',
    error: 'Ein Fehler ist aufgetreten',
    linkInfoText:
      'Wir schicken dir einen Link an die neue Adresse. Erst wenn du ihn öffnest, gilt sie für dein Konto – bis dahin bleibt alles wie bisher.',
    pendingInfo:
      'Dein Konto ist noch nicht bestätigt. Hast du dich bei der Adresse vertippt, kannst du sie hier korrigieren.',
  },
  en: {
    headline: 'E-mail address',
    current: 'Current e-mail address',
    waitingForConfirmation: 'Waiting for confirmation: {email}',
    newEmail: 'New e-mail address',
    password: 'Password',
    submit: 'Change e-mail address',
    submitPending: 'Change the address and send the activation mail',
    resendActivation: 'Send the activation mail again',
    newActivationMailSent: 'New activation mail sent',
    mailChangeSuccessful: 'Almost done: confirm the new address with the link in our e-mail',
    wrongPW: 'The password you entered is wrong',
    error: 'An error occurred',
    linkInfoText:
      'We will send a link to the new address. Only once you open it does it count for your account – until then nothing changes.',
    pendingInfo: 'Your account is not confirmed yet. If you mistyped the address, you can correct it here.',
  },
});
