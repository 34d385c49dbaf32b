import { defineSection } from '../section';

export const Check = defineSection({
  de: {
    checkTaxDeclaration: 'Steuererklärung überprüfen',
    checkDescription:
      'Wir machen einen automatischen Schnellcheck deiner Steuererklärung. Natürlich kannst du dir auch selbst noch einen Überblick verschaffen.',
    next: 'Weiter',
    showPreview: 'Manuell überprüfen',
    connectionIssue: 'Probleme mit der Verbindung zu Quorvanta. Versuche es später erneut.',
    validationFailed: 'Leider ist ein unerwarteter Fehler aufgetreten. Bitte wende dich an den Support für Hilfe.',
    contactSupport: 'Support kontaktieren',
    retry: 'Erneut versuchen',
    validationErrorSubject: 'Im Moment können wir deine Steuererklärung nicht erstellen.',
    validationErrorSubjectFeedback: 'im Moment kann meine Steuererklärung nicht erstellt werden.',
  },
  en: {
    checkTaxDeclaration: 'Check your tax return',
    checkDescription:
      'We run an automatic quick check of your tax return. Of course you can also look over it yourself.',
    next: 'Continue',
    showPreview: 'Check manually',
    connectionIssue: 'Problems with the connection to Quorvanta. Please try again later.',
    validationFailed: 'Unfortunately an unexpected error occurred. Please contact support for help.',
    contactSupport: 'Contact support',
    retry: 'Try again',
    validationErrorSubject: 'We cannot create your tax return at the moment.',
    validationErrorSubjectFeedback: 'my tax return cannot be created at the moment.',
  },
});
