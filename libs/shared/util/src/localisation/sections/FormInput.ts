import { defineSection } from '../section';

export const FormInput = defineSection({
  de: {
    title: 'Formular',
    fill: 'Formular ausfüllen',
    edit: 'Formular bearbeiten',
    filled: '{count:number} von {total:number} Zeilen ausgefüllt',
    submit: 'Absenden',
  },
  en: {
    title: 'Form',
    fill: 'Fill in the form',
    edit: 'Edit the form',
    filled: '{count:number} of {total:number} lines filled in',
    submit: 'Send',
  },
});
