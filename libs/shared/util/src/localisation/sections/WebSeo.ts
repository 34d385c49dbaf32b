import { defineSection } from '../section';

// Page titles (shown as "<title> – Quorvanta") and the page description.
export const WebSeo = defineSection({
  de: {
    product: 'Quorvanta',
    description:
      'Deine persönliche Steuer-App: die Einkommensteuererklärung einfach, schnell und verständlich im Chat.',
    home: 'Deine Steuerjahre',
    welcome: 'Willkommen',
    login: 'Anmelden',
    taxYear: 'Steuererklärung',
    task: 'Aufgabe',
    review: 'Überprüfung',
    confirmation: 'Bestätigung',
    profile: 'Profil',
    notFound: 'Seite nicht gefunden',
  },
  en: {
    product: 'Quorvanta',
    description: 'Your personal tax app: your income-tax return in a chat, simple, fast and easy to understand.',
    home: 'Your tax years',
    welcome: 'Welcome',
    login: 'Sign in',
    taxYear: 'Tax return',
    task: 'Task',
    review: 'Review',
    confirmation: 'Confirmation',
    profile: 'Profile',
    notFound: 'Page not found',
  },
});
