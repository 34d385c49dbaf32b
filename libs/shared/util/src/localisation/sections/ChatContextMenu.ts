import { defineSection } from '../section';

// The menu of the chat header.
export const ChatContextMenu = defineSection({
  de: {
    open: 'Menü des Chats',
    calculation: 'Berechnung',
    restart: 'Zurücksetzen',
    downloadPdf: 'PDF herunterladen',
    downloadFailed: 'Das PDF konnte nicht geladen werden. Bitte versuche es später noch einmal.',
    contactTaxOffice: 'Finanzamt kontaktieren',
    askForSupport: 'Support fragen',
    faq: 'Häufige Fragen',
  },
  en: {
    open: 'Chat menu',
    calculation: 'Calculation',
    restart: 'Reset',
    downloadPdf: 'Download PDF',
    downloadFailed: 'The PDF could not be loaded. Please try again later.',
    contactTaxOffice: 'Contact the tax office',
    askForSupport: 'Ask support',
    faq: 'Frequently asked questions',
  },
});
