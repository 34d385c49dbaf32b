import { defineSection } from '../section';

const tryLater =
  'Beim Fotografieren deiner Lohnsteuerbescheinigung gab es ein Problem! Bitte versuche es später nochmal, oder gebe die Daten manuell ein.';
const tryLaterEn =
  'There was a problem reading your wage tax statement! Please try again later, or enter the values by hand.';

export const PayslipInput = defineSection({
  de: {
    errorUnsupportedDocumentTypeHeadline: 'Nicht unterstütztes Format 📄',
    errorUnsupportedDocumentTypeDescription:
      'Wir unterstützen folgende Formate: JPG und PNG. Bitte überprüfe, ob deine Datei damit übereinstimmt und versuche es erneut.',
    errorNoPayslipHeadline: 'Keine Lohnsteuerbescheinigung 🙊',
    errorNoPayslipDescription:
      'Das fotografierte Dokument scheint keine Lohnsteuerbescheinigung. Bitte versuche es erneut mit dem richtigen Dokument.',
    errorFilesizeHeadline: 'Das hochgeladene Dokument ist zu groß 🏗️',
    errorFilesizeDescription: 'Bitte melde dich im Support, oder gebe die Daten manuell ein.',
    errorTryLaterHeadline: 'Es ist ein Fehler aufgetreten 😩',
    errorTryLaterDescription: tryLater,
    errorMultiplePagesHeadline: 'Mehrere Seiten gefunden 📄',
    errorMultiplePagesDescription:
      'Das Dokument scheint mehrere Seiten zu enthalten. Bitte versuche es erneut mit einem Dokument, das nur eine Seite enthält.',
    errorWithFileHeadline: 'Es gibt Probleme mit deinem Dokument 🏗️',
    errorWithFileDescription: 'Bitte melde dich im Support, oder gebe die Daten manuell ein.',
    errorImageBlurryHeadline: 'Das Bild ist verwackelt 🫣',
    errorImageBlurryDescription: 'Wie es scheint, war dein Bild verwackelt. Versuche es noch einmal.',
    errorGeneralHeadline: 'Es ist ein Fehler aufgetreten 😩',
    errorGeneralDescription: tryLater,
  },
  en: {
    errorUnsupportedDocumentTypeHeadline: 'Unsupported format 📄',
    errorUnsupportedDocumentTypeDescription:
      'We support these formats: JPG and PNG. Please check that your file is one of them and try again.',
    errorNoPayslipHeadline: 'Not a wage tax statement 🙊',
    errorNoPayslipDescription:
      'The document does not seem to be a wage tax statement. Please try again with the right document.',
    errorFilesizeHeadline: 'The document is too large 🏗️',
    errorFilesizeDescription: 'Please contact support, or enter the values by hand.',
    errorTryLaterHeadline: 'An error occurred 😩',
    errorTryLaterDescription: tryLaterEn,
    errorMultiplePagesHeadline: 'Several pages found 📄',
    errorMultiplePagesDescription:
      'The document seems to have several pages. Please try again with a document of a single page.',
    errorWithFileHeadline: 'There are problems with your document 🏗️',
    errorWithFileDescription: 'Please contact support, or enter the values by hand.',
    errorImageBlurryHeadline: 'The picture is blurred 🫣',
    errorImageBlurryDescription: 'Your picture seems to be blurred. Please try again.',
    errorGeneralHeadline: 'An error occurred 😩',
    errorGeneralDescription: tryLaterEn,
  },
});
