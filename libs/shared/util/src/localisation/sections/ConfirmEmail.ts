import { defineSection } from '../section';

export const ConfirmEmail = defineSection({
  de: {
    confirmEmail: 'E-Mail-Adresse bestätigen',
    pleaseConfirmEmail:
      'Bitte bestätige deinen Account, indem du den Link in der E-Mail an **{email:string}** aufrufst.',
    sendLinkAgain: 'Link erneut senden',
    emailSent: 'Wir haben dir eine E-Mail an **{email:string}** geschickt. Bitte kontrolliere auch deinen Spam-Ordner.',
  },
  en: {
    confirmEmail: 'Confirm e-mail address',
    pleaseConfirmEmail: 'Please confirm your account by opening the link in the e-mail sent to **{email}**.',
    sendLinkAgain: 'Send link again',
    emailSent: 'We have sent an e-mail to **{email}**. Please also check your spam folder.',
  },
});
