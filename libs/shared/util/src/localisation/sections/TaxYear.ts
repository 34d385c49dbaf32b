import { defineSection } from '../section';

// A year's card on the home screen.
export const TaxYear = defineSection({
  de: {
    start: 'Starten',
    continue: 'Fortsetzen',
    unsupported: 'Nicht unterstützt',
    complete: 'Fertig',
    waitingForTaxOffice: 'Übermittelt ans Finanzamt',
    taxOfficeIsProcessing: 'In Bearbeitung beim Finanzamt',
    yourAssessmentIsReady: 'Dein Bescheid ist da',
    data: 'Datenabruf',
    available: 'Aktiv',
    missing: 'Warten',
    inactive: 'Inaktiv',
    calculated: 'Berechnet',
    refund: 'Erstattung',
    result: 'Ergebnis',
    tasks: 'Aufgaben',
  },
  en: {
    start: 'Start',
    continue: 'Continue',
    unsupported: 'Not supported',
    complete: 'Done',
    waitingForTaxOffice: 'Sent to the tax office',
    taxOfficeIsProcessing: 'Being processed by the tax office',
    yourAssessmentIsReady: 'Your assessment has arrived',
    data: 'Data retrieval',
    available: 'Active',
    missing: 'Waiting',
    inactive: 'Inactive',
    calculated: 'Calculated',
    refund: 'Refund',
    result: 'Result',
    tasks: 'Tasks',
  },
});
