import { defineSection } from '../section';

// The home screen of a signed-in user.
export const Home = defineSection({
  de: {
    title: 'Quorvanta',
    hi: 'Hi {name:string}',
    welcomeBack: 'Willkommen zurück',
    taxYears: 'Steuerjahre',
    showMoreTaxYears: 'Alle anzeigen',
    showLessTaxYears: 'Weniger anzeigen',
    accountMenuSectionTitle: 'Account',
    generalMenuSectionTitle: 'Allgemein',
    about: 'Über Quorvanta',
    bell: 'Benachrichtigungen öffnen',
    website: 'Website',
  },
  en: {
    title: 'Quorvanta',
    hi: 'Hi {name:string}',
    welcomeBack: 'Welcome back',
    taxYears: 'Tax years',
    showMoreTaxYears: 'Show all',
    showLessTaxYears: 'Show less',
    accountMenuSectionTitle: 'Account',
    generalMenuSectionTitle: 'General',
    about: 'About Quorvanta',
    bell: 'Open notifications',
    website: 'Website',
  },
});
