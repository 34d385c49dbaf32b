import { defineSection } from '../section';

export const WebAutologin = defineSection({
  de: {
    successTitle: 'Du wurdest angemeldet',
    success: 'Du kannst jetzt in deinem geöffnetem Tab weitermachen.',
    errorTitle: 'Die Anmeldung ist fehlgeschlagen',
    error: 'Bitte versuche es erneut.',
  },
  en: {
    successTitle: 'You have been signed in',
    success: 'You can now continue in your open tab.',
    errorTitle: 'Signing in failed',
    error: 'Please try again.',
  },
});
