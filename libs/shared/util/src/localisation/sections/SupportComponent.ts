import { defineSection } from '../section';

export const SupportComponent = defineSection({
  de: {
    supportTitle: 'Hilfebereich',
    supportHeadline: 'Wie können wir dir helfen?',
    supportDescription: 'Beschreibe dein Anliegen möglichst genau – wir melden uns so schnell wie möglich bei dir.',
    supportPlaceholder: 'Tippe dein Anliegen ein.',
    supportSendMessage: 'Nachricht senden?',
    supportSendMessageDescriptionAnonym:
      'Wir öffnen dein E-Mail-Programm mit deiner Nachricht. Sende die E-Mail dort ab, damit sie uns erreicht.',
    supportSendMessageConfirm: 'Ja, E-Mail öffnen',
    supportMessagePrefix: '',
    supportMailSubject: 'Supportanfrage',
    supportMailOpened:
      'Dein E-Mail-Programm wurde mit deiner Nachricht geöffnet. Sobald du die E-Mail absendest, erreicht sie unser Team.',
    minLength: 'min. 30 Zeichen',
    message: 'Deine Nachricht',
    send: 'Absenden',
  },
  en: {
    supportTitle: 'Help area',
    supportHeadline: 'How can we help you?',
    supportDescription: 'Describe your request as precisely as you can – we will get back to you as soon as possible.',
    supportPlaceholder: 'Type your request.',
    supportSendMessage: 'Send message?',
    supportSendMessageDescriptionAnonym:
      'We open your e-mail program with your message. Send the e-mail there so that it reaches us.',
    supportSendMessageConfirm: 'Yes, open e-mail',
    supportMessagePrefix: '',
    supportMailSubject: 'Support request',
    supportMailOpened:
      'Your e-mail program was opened with your message. As soon as you send the e-mail, it reaches our team.',
    minLength: 'min. 30 characters',
    message: 'Your message',
    send: 'Send',
  },
});
