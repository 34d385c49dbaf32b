import { defineSection } from '../section';

export const NotificationsRenderer = defineSection({
  de: {
    passwordlessHeadline: 'Ohne Passwort anmelden',
    passwordlessDescription: 'Mit der passwortlosen Anmeldung vergisst du nie wieder dein Passwort!',
    paymentFailedHeadline: 'Zahlung fehlgeschlagen',
    paymentFailedDescription: 'Eine Zahlung für die Steuererklärung {0} ist fehlgeschlagen.',
    paymentReadyHeadline: 'Offene Zahlung',
    paymentReadyDescription:
      'Du hast eine offene Zahlung für die Steuererklärung {0}. Du kannst jetzt die Rechnung begleichen.',
  },
  en: {
    passwordlessHeadline: 'Sign in without a password',
    passwordlessDescription: 'With passwordless sign-in you will never forget your password again!',
    paymentFailedHeadline: 'Payment failed',
    paymentFailedDescription: 'A payment for the tax return {0} has failed.',
    paymentReadyHeadline: 'Open payment',
    paymentReadyDescription: 'You have an open payment for the tax return {0}. You can settle the invoice now.',
  },
});
