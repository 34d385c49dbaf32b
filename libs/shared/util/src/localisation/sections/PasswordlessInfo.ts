import { defineSection } from '../section';

// The sign-in code explained (opened from the passwordless notification).
export const PasswordlessInfo = defineSection({
  de: {
    title: 'Anmelden mit Code',
    description:
      'Du brauchst dein Passwort nicht mehr: Gib beim Anmelden deine E-Mail-Adresse ein und wähle **Code per E-Mail senden**. Wir schicken dir einen Code, mit dem du dich anmeldest – oder du öffnest einfach den Link in der E-Mail.',
    understood: 'Verstanden',
  },
  en: {
    title: 'Sign in with a code',
    description:
      'You no longer need your password: enter your e-mail address when signing in and choose **Send code by e-mail**. We will send you a code to sign in with – or simply open the link in the e-mail.',
    understood: 'Got it',
  },
});
