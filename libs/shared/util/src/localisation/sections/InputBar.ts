import { defineSection } from '../section';

export const InputBar = defineSection({
  de: {
    typeInYourAnswer: 'Tippe deine Antwort ein …',
    send: 'Senden',
    clear: 'Eingabe löschen',
    answer: 'Deine Antwort',
    fallbackWarningWeb:
      'Ups, hier ist etwas schief gelaufen. Bitte versuche die Seite neu zu laden oder kontaktiere den Support.',
  },
  en: {
    typeInYourAnswer: 'Type your answer ...',
    send: 'Send',
    clear: 'Clear the input',
    answer: 'Your answer',
    fallbackWarningWeb: 'Oops, something went wrong here. Please try to reload the page or contact support.',
  },
});
