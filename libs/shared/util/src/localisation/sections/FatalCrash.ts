import { defineSection } from '../section';

export const FatalCrash = defineSection({
  de: {
    errorHeadline: 'Ein Fehler ist aufgetreten! 🤔',
    errorDescription: 'Es konnten keine Nachrichten geladen werden. Bitte versuche es erneut.',
    errorSupport:
      'Sollte es dennoch nicht funktionieren, kannst du dich gerne bei uns im Support melden. Wir versuchen das Problem dann so schnell wie möglich zu beheben.',
    tryAgain: 'Erneut versuchen',
    text: 'Beim Laden meiner Nachrichten ist ein Fehler aufgetreten.',
  },
  en: {
    errorHeadline: 'An error has occurred! 🤔',
    errorDescription: 'No messages could be loaded. Please try again.',
    errorSupport:
      "If it still doesn't work, feel free to contact us in support. We will try to fix the problem as soon as possible.",
    tryAgain: 'Try again',
    text: 'An error occurred while loading my messages.',
  },
});
