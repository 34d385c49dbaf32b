import { defineSection } from '../section';

export const Fail = defineSection({
  de: {
    sorryForError: 'Ups, das tut uns leid!',
    itIsOurFault: 'Es liegt nicht an dir, sondern an uns!',
    unexpectedError: 'Leider ist ein unerwarteter Fehler aufgetreten.',
    taxGenerationError: 'Im Moment können wir deine Steuererklärung nicht generieren.',
    fixingErrorAndAnswer: 'Wir versuchen das Problem schnellstmöglich zu lösen und melden uns umgehend bei dir.',
    externalErrorIntro: 'Wir können die Verbindung zu einem unserer externen Partner gerade nicht herstellen.',
  },
  en: {
    sorryForError: 'Oops, we are sorry!',
    itIsOurFault: "It's not your fault, it's ours!",
    unexpectedError: 'Unfortunately, an unexpected error occurred.',
    taxGenerationError: "At the moment we can't generate your tax return.",
    fixingErrorAndAnswer:
      'We are trying to solve the problem as quickly as possible and will get back to you right away.',
    externalErrorIntro: "We can't connect to one of our external partners at the moment.",
  },
});
