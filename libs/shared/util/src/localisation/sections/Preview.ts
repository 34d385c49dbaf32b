import { defineSection } from '../section';

export const Preview = defineSection({
  de: {
    previewDescription:
      'Eine Vorschau der **Steuererklärung {year:number}** wird erstellt, damit du deine Angaben auf Richtigkeit überprüfen kannst.',
    showPreview: 'Vorschau anzeigen',
    connectionIssue: 'Probleme mit der Verbindung zu Quorvanta. Versuche es später erneut.',
    previewErrorSubject: 'Im Moment können wir deine Vorschau der Steuererklärung nicht erstellen.',
    previewErrorSubjectFeedback: 'im Moment kann meine Vorschau der Steuererklärung nicht erstellt werden.',
  },
  en: {
    previewDescription:
      'A preview of your **tax return {year}** is being created so that you can check your information.',
    showPreview: 'Show preview',
    connectionIssue: 'Problems with the connection to Quorvanta. Please try again later.',
    previewErrorSubject: 'We cannot create the preview of your tax return at the moment.',
    previewErrorSubjectFeedback: 'the preview of my tax return cannot be created at the moment.',
  },
});
