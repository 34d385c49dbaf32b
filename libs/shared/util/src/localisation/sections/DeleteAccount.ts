import { defineSection } from '../section';

// Deleting an account with password, or one not yet confirmed.
export const DeleteAccount = defineSection({
  de: {
    headline: 'Account löschen',
    description:
      'Wenn du deinen Account löschst, löschen wir deine Daten und deine Steuererklärungen. Das kann nicht rückgängig gemacht werden.',
    password: 'Passwort',
    submit: 'Account endgültig löschen',
    deleteAccountHelpTitle: 'Einige Daten müssen wir aufbewahren',
    dataStoringDescription:
      'Du hast bereits eine Steuererklärung übermittelt. Die gesetzlich vorgeschriebenen Unterlagen dazu bewahren wir auch nach dem Löschen auf. Alles andere löschen wir.',
    paymentPendingErrorDescription:
      'Es gibt noch eine offene Rechnung. Bitte begleiche sie, bevor du deinen Account löschst.',
    pwIncorrectError: 'Das Passwort ist nicht korrekt.',
    failureSubject: 'Im Moment können wir deinen Account nicht löschen.',
  },
  en: {
    headline: 'Delete account',
    description: 'If you delete your account, we delete your data and your tax returns. This cannot be undone.',
    password: 'Password',
    submit: 'Delete the account for good',
    deleteAccountHelpTitle: 'We must keep some data',
    dataStoringDescription:
      'You have already submitted a tax return. We keep the records the law requires for it even after the deletion. Everything else is deleted.',
    paymentPendingErrorDescription:
      'There is still an unpaid invoice. Please settle it before you delete your account.',
    pwIncorrectError: 'The password is not correct.',
    failureSubject: 'We cannot delete your account right now.',
  },
});
