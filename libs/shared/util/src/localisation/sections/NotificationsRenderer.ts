import { defineSection } from '../section';

export const NotificationsRenderer = defineSection({
  de: {
    passwordlessHeadline: 'Ohne Passwort anmelden',
    passwordlessDescription: 'Mit der passwortlosen Anmeldung vergisst du nie wieder dein Passwort!',
  },
  en: {
    passwordlessHeadline: 'Sign in without a password',
    passwordlessDescription: 'With passwordless sign-in you will never forget your password again!',
  },
});
