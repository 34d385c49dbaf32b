import { defineSection } from '../section';

// The calculation dialog: the itemised calculation behind the refund estimate.
export const TaxCalculation = defineSection({
  de: {
    headline: 'Übersicht deiner Steuern',
    error: 'Ups, hier ist etwas schief gelaufen\u00a0🤔',
    retry: 'Erneut versuchen',
    loading: 'Berechnung wird geladen',
    addition: 'plus',
    subtraction: 'minus',
    info: 'Erklärung zu {label:string}',
    openAnswer: 'Zur Antwort',
    openAnswerOf: 'Antwort zu {label:string} im Chat öffnen',
  },
  en: {
    headline: 'Calculation of taxes',
    error: 'Oops, something went wrong\u00a0🤔',
    retry: 'Try again',
    loading: 'Loading the calculation',
    addition: 'plus',
    subtraction: 'minus',
    info: 'Explanation of {label:string}',
    openAnswer: 'To the answer',
    openAnswerOf: 'Open the answer behind {label:string} in the chat',
  },
});
