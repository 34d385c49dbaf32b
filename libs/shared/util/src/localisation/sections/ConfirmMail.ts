import { defineSection } from '../section';

export const ConfirmMail = defineSection({
  de: {
    welcomeUser: 'Willkommen, {name:string}!',
    emailConfirmedDescriptionWithoutLink:
      'Deine E-Mail-Adresse ist bestätigt. Dein Konto ist jetzt vollständig eingerichtet.',
    startNow: 'Fortfahren',
  },
  en: {
    welcomeUser: 'Welcome, {name}!',
    emailConfirmedDescriptionWithoutLink: 'Your e-mail address is confirmed. Your account is now fully set up.',
    startNow: 'Continue',
  },
});
