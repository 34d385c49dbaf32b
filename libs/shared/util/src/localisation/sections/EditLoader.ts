import { defineSection } from '../section';

// The loader that stands for the answers an edit replayed.
export const EditLoader = defineSection({
  de: {
    checking: 'Ich überprüfe, ob weitere Antworten von deiner Änderung betroffen sind …',
    checkingAnswersDone: 'Ich habe überprüft, ob weitere Antworten\nvon deiner Änderung betroffen sind.',
    oneAnswer: '1 Antwort',
    answers: '{count} Antworten',
  },
  en: {
    checking: 'I am checking whether further answers are affected by your change …',
    checkingAnswersDone: 'I have checked whether further answers\nare affected by your change.',
    oneAnswer: '1 answer',
    answers: '{count} answers',
  },
});
