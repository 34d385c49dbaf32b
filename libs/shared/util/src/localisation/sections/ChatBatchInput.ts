import { defineSection } from '../section';

export const ChatBatchInput = defineSection({
  de: {
    reaction: 'Deine Reaktion',
    accept: 'Ja, stimmt',
    deny: 'Nein, stimmt nicht',
    accepted: 'Deine Antwort: Ja, stimmt',
    denied: 'Deine Antwort: Nein, stimmt nicht',
  },
  en: {
    reaction: 'Your reaction',
    accept: 'Yes, that’s right',
    deny: 'No, that’s wrong',
    accepted: 'Your answer: yes, that’s right',
    denied: 'Your answer: no, that’s wrong',
  },
});
