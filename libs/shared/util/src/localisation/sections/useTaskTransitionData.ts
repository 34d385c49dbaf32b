import { defineSection } from '../section';

// The transition after a finished task, leading into the next one.
export const useTaskTransitionData = defineSection({
  de: {
    done: '{0:string} geschafft',
    expectedRefund: 'Erwartete Rückerstattung',
    currentRefund: 'Aktuelle Rückerstattung',
    readyForSubmission: 'Bereit zum Abgeben',
    next: 'Weiter mit {0:string}',
    submit: 'Jetzt abgeben',
    toOverview: 'Zur Übersicht',
  },
  en: {
    done: '{0:string} done',
    expectedRefund: 'Expected refund',
    currentRefund: 'Current refund',
    readyForSubmission: 'Ready to submit',
    next: 'Continue with {0:string}',
    submit: 'Submit now',
    toOverview: 'To the overview',
  },
});
