import { defineSection } from '../section';

export const PreviewPDF = defineSection({
  de: {
    preview: 'Vorschau',
    taxDeclarationYear: 'Steuererklärung {year:number}',
    confirmDeclarations: 'Angaben bestätigen',
    exportPreview: 'Vorschau exportieren',
    close: 'Schließen',
    document: 'Vorschau der Steuererklärung als PDF',
    exportFailed: 'Die Vorschau konnte nicht gespeichert werden. Versuche es erneut.',
  },
  en: {
    preview: 'Preview',
    taxDeclarationYear: 'Tax return {year}',
    confirmDeclarations: 'Confirm information',
    exportPreview: 'Export preview',
    close: 'Close',
    document: 'Preview of the tax return as PDF',
    exportFailed: 'The preview could not be saved. Please try again.',
  },
});
