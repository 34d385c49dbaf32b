import { defineSection } from '../section';

export const Fail = defineSection({
  de: { sorryForError: 'Ups, das tut uns leid!' },
  en: { sorryForError: 'Oops, we are sorry!' },
});
