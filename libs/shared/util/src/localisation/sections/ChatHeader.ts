import { defineSection } from '../section';

// The header of a legacy year's chat: the refund as its title, the tax year and the progress.
export const ChatHeader = defineSection({
  de: {
    refund: 'Rückerstattung',
    backPay: 'Nachzahlung',
    progress: 'Fortschritt',
    openCalculation: 'Berechnung öffnen',
    back: 'Zurück',
  },
  en: {
    refund: 'Refund',
    backPay: 'Back payment',
    progress: 'Progress',
    openCalculation: 'Open the calculation',
    back: 'Back',
  },
});
