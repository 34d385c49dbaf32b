import { defineSection } from '../section';

export const DocumentInput = defineSection({
  de: {
    choose: 'Dokument auswählen',
    addMore: 'Weiteres Dokument',
    dropHint: 'oder hierher ziehen (Foto oder PDF)',
    uploaded: 'Hochgeladene Dokumente',
    uploadFailed: 'Das Dokument konnte nicht hochgeladen werden. Bitte versuche es noch einmal.',
  },
  en: {
    choose: 'Choose a document',
    addMore: 'Another document',
    dropHint: 'or drop it here (photo or PDF)',
    uploaded: 'Uploaded documents',
    uploadFailed: 'The document could not be uploaded. Please try again.',
  },
});
