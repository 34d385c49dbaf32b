import { defineSection } from '../section';

export const QuestionsDone = defineSection({
  de: {
    allQuestionsAnswered: 'Alle Fragen\nbeantwortet',
    finishTaxDeclaration: 'Steuererklärung fertigstellen',
    finishTaxDeclarationDescription:
      'Überprüfe die Angaben in deiner **Steuererklärung {year:number}** und akzeptiere die Bedingungen zur Übermittlung.',
    sendTaxDeclaration: 'Steuererklärung übermitteln',
    sendTaxDeclarationDescription: 'Übermittle deine **Steuererklärung {year:number}** digital.',
    emailNotConfirmedYet: 'Du hast deine E-Mail-Adresse noch nicht bestätigt',
    checkActivationAgain: 'Aktivierung erneut prüfen',
    sentLinkAgain: 'Aktivierungslink erneut zugestellt',
    startCheck: 'Überprüfung starten',
  },
  en: {
    allQuestionsAnswered: 'All questions\nanswered',
    finishTaxDeclaration: 'Finish your tax return',
    finishTaxDeclarationDescription:
      'Check the information in your **tax return {year}** and accept the terms for its submission.',
    sendTaxDeclaration: 'Submit your tax return',
    sendTaxDeclarationDescription: 'Submit your **tax return {year}** digitally.',
    emailNotConfirmedYet: 'You have not confirmed your e-mail address yet',
    checkActivationAgain: 'Check activation again',
    sentLinkAgain: 'Activation link sent again',
    startCheck: 'Start the check',
  },
});
