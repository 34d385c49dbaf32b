import { defineSection } from '../section';

// The about dialog: social media and the legal pages.
export const About = defineSection({
  de: {
    title: 'Über Quorvanta',
    social: 'Soziale Medien',
    legal: 'Rechtliches',
    imprint: 'Impressum',
    conditions: 'AGB',
    privacy: 'Datenschutz',
    cookiePolicy: 'Cookie-Richtlinie',
    imprintUrl: 'https://www.quorvanta.de/impressum',
    conditionsUrl: 'https://www.quorvanta.de/agb',
    privacyUrl: 'https://www.quorvanta.de/datenschutz',
    cookiePolicyUrl: 'https://www.quorvanta.de/cookie-richtlinie',
  },
  en: {
    title: 'About Quorvanta',
    social: 'Social media',
    legal: 'Legal',
    imprint: 'Imprint',
    conditions: 'Terms',
    privacy: 'Privacy',
    cookiePolicy: 'Cookie policy',
    imprintUrl: 'https://www.quorvanta.de/en/imprint',
    conditionsUrl: 'https://www.quorvanta.de/en/terms',
    privacyUrl: 'https://www.quorvanta.de/en/privacy',
    cookiePolicyUrl: 'https://www.quorvanta.de/en/cookie-policy',
  },
});
