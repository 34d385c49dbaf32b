import { defineSection } from '../section';

export const ChatVastInput = defineSection({
  de: {
    rows: '+ {0} weitere Zeile{{n}}',
    details: 'Details anzeigen',
    decision: 'Deine Entscheidung',
    accepted: 'Übernommen – Details anzeigen',
    denied: 'Nicht übernommen – Details anzeigen',
    edit: 'Bearbeiten',
    delete: 'Löschen',
    close: 'Schließen',
    doNotSubmitDocument: 'Dokument nicht übernehmen',
    doNotSubmitDocumentDescription:
      'Willst du das Dokument sicher nicht übernehmen? Das Finanzamt wird die Daten ansetzen, da sie dort so vorliegen.',
    yesDoNotSubmitDocument: 'Ja, Dokument nicht übernehmen',
    cancel: 'Abbrechen',
  },
  en: {
    rows: '+ {0} more row{{s}}',
    details: 'Show details',
    decision: 'Your decision',
    accepted: 'Accepted – show details',
    denied: 'Not accepted – show details',
    edit: 'Edit',
    delete: 'Delete',
    close: 'Close',
    doNotSubmitDocument: 'Do not use the document',
    doNotSubmitDocumentDescription:
      'Are you sure you do not want to use the document? The tax office will apply the data anyway, since it holds them.',
    yesDoNotSubmitDocument: 'Yes, do not use the document',
    cancel: 'Cancel',
  },
});
