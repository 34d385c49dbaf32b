import { defineSection } from '../section';

export const SubmissionProgress = defineSection({
  de: {
    label: 'Schritte bis zur Abgabe',
    progress1: 'Überprüfen',
    progress2: 'Bedingungen akzeptieren',
    progress3: 'Zahlung',
    progress4: 'Übermittlung',
    done: 'erledigt',
  },
  en: {
    label: 'Steps to submission',
    progress1: 'Check Tax Return',
    progress2: 'Accept Terms and Conditions',
    progress3: 'Payment',
    progress4: 'Submission',
    done: 'done',
  },
});
