import { defineSection } from '../section';

// Deleting a code-only account through a mailed link.
export const DeleteAccountConfirm = defineSection({
  de: {
    headline: 'Account löschen',
    description:
      'Wir schicken dir einen Link an {email:string}. Sobald du ihn öffnest und bestätigst, löschen wir deinen Account.',
    info: 'Mit dem Account löschen wir deine Daten und deine Steuererklärungen. Das kann nicht rückgängig gemacht werden.',
    start: 'Bestätigungslink senden',
    success: 'Bestätigungslink versendet',
    successDescription: 'Öffne den Link in der E-Mail an {email:string}, um die Löschung zu bestätigen.',
    confirmDescription: 'Bestätige jetzt, dass dein Account mit allen Daten gelöscht werden soll.',
    paymentRequiredError: 'Es gibt noch eine offene Rechnung. Bitte begleiche sie, bevor du deinen Account löschst.',
    dataStoringDescription:
      'Du hast bereits eine Steuererklärung übermittelt. Die gesetzlich vorgeschriebenen Unterlagen dazu bewahren wir auf. Bestätige noch einmal, um alles andere zu löschen.',
    confirmationExpiredError: 'Der Link ist abgelaufen. Bitte fordere in deinem Profil einen neuen an.',
    confirmationNotFoundError: 'Der Link ist nicht gültig oder wurde schon benutzt.',
    error: 'Ein Fehler ist aufgetreten',
    accountDeleted: 'Account gelöscht',
    accountDeletedDescription: 'Dein Account und deine Daten sind gelöscht. Schade, dass du gehst!',
    toHome: 'Zur Startseite',
  },
  en: {
    headline: 'Delete account',
    description: 'We will send a link to {email}. As soon as you open it and confirm, we delete your account.',
    info: 'With the account we delete your data and your tax returns. This cannot be undone.',
    start: 'Send confirmation link',
    success: 'Confirmation link sent',
    successDescription: 'Open the link in the e-mail to {email} to confirm the deletion.',
    confirmDescription: 'Confirm now that your account is to be deleted with all its data.',
    paymentRequiredError: 'There is still an unpaid invoice. Please settle it before you delete your account.',
    dataStoringDescription:
      'You have already submitted a tax return. We keep the records the law requires for it. Confirm once more to delete everything else.',
    confirmationExpiredError: 'The link has expired. Please request a new one in your profile.',
    confirmationNotFoundError: 'The link is not valid or has been used already.',
    error: 'An error occurred',
    accountDeleted: 'Account deleted',
    accountDeletedDescription: 'Your account and your data are deleted. Sorry to see you go!',
    toHome: 'To the start page',
  },
});
