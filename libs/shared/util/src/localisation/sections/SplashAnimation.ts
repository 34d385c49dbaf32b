import { defineSection } from '../section';

export const SplashAnimation = defineSection({
  de: {
    hi: 'Hi',
    quorvantaSubtitle: 'Deine persönliche Steuer-App:\neinfach, schnell und verständlich.',
    login: 'Anmelden',
    newUserButtonText: 'Ich bin neu hier 👋',
    continueIntroButtonText: 'Kennenlernen fortsetzen',
    chatStartError: 'Fehler beim Starten des Chats. Versuche es später erneut.',
  },
  en: {
    hi: 'Hi',
    quorvantaSubtitle: 'Your personal tax app:\nsimple, fast and easy to understand.',
    login: 'Sign in',
    newUserButtonText: "I'm new here 👋",
    continueIntroButtonText: 'Continue getting to know us',
    chatStartError: 'Error starting the chat. Please try again later.',
  },
});
