import { defineSection } from '../section';

export const WebChatPayslipInput = defineSection({
  de: {
    title: 'Bescheinigung hochladen',
    description: 'Lade deine Lohnsteuerbescheinigung einfach hoch und lass die Daten für dich eintragen.',
    idleDescription: 'Drag and drop deine Datei oder',
    idleAction: 'Datei hochladen',
    fileChoosenAction: 'Werte übernehmen',
    processingAction: 'Werte übernehmen',
    errorTitle: 'Oh oh, da ist etwas schief gelaufen... 😬',
    errorAction: 'Erneut versuchen',
    remove: 'Datei entfernen',
    close: 'Schließen',
  },
  en: {
    title: 'Upload your statement',
    description: 'Just upload your wage tax statement and let us fill in the values for you.',
    idleDescription: 'Drag and drop your file or',
    idleAction: 'Upload a file',
    fileChoosenAction: 'Apply values',
    processingAction: 'Apply values',
    errorTitle: 'Oh no, something went wrong... 😬',
    errorAction: 'Try again',
    remove: 'Remove the file',
    close: 'Close',
  },
});
