import { defineSection } from '../section';

export const Markdown = defineSection({
  de: {
    matErrorHeadline: 'Information fehlt ⚠️',
    matErrorDescription:
      'An dieser Stelle sollte eigentlich eine Information stehen. Ein technischer Fehler verhindert dies jedoch.\n\nℹ️ Sollten im weiteren Chat-Verlauf Probleme auftreten, melde dich bei uns im Support.',
    matErrorSupportButton: 'Support kontaktieren',
  },
  en: {
    matErrorHeadline: 'Information missing ⚠️',
    matErrorDescription:
      'Some information should appear here, but a technical error prevents it.\n\nℹ️ If problems occur later in the chat, please contact our support.',
    matErrorSupportButton: 'Contact the support',
  },
});
