import { defineSection } from '../section';

export const FAQ = defineSection({
  de: {
    headline: 'Häufige Fragen',
    description: 'Hier findest du Antworten auf die Fragen, die uns am häufigsten gestellt werden.',
    subHeadline: 'Du hast weitere Fragen?',
    subDescription: 'Schreib uns – unser Support-Team hilft dir gerne weiter.',
    button: 'Support kontaktieren',
  },
  en: {
    headline: 'Frequently asked questions',
    description: 'Here you find answers to the questions we are asked most often.',
    subHeadline: 'Do you have more questions?',
    subDescription: 'Write to us – our support team is happy to help.',
    button: 'Contact support',
  },
});
