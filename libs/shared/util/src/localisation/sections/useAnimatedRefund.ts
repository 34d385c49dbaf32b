import { defineSection } from '../section';

// How the sign of the refund estimate is worded wherever it is labelled.
export const useAnimatedRefund = defineSection({
  de: { refund: 'Rückerstattung', backPay: 'Nachzahlung' },
  en: { refund: 'Refund', backPay: 'Back Payment' },
});
