import { defineSection } from '../section';

// Labels a screen reader reads for the shared components.
export const DesignSystem = defineSection({
  de: {
    close: 'Schließen',
    loading: 'Wird geladen',
    notifications: 'Benachrichtigungen',
    toHome: 'Quorvanta – zur Startseite',
    notFound: 'Seite nicht gefunden',
    logo: 'Quorvanta',
  },
  en: {
    close: 'Close',
    loading: 'Loading',
    notifications: 'Notifications',
    toHome: 'Quorvanta – to the start page',
    notFound: 'Page not found',
    logo: 'Quorvanta',
  },
});
