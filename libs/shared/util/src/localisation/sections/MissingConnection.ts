import { defineSection } from '../section';

export const MissingConnection = defineSection({
  de: {
    noInternetConnection: 'Keine Verbindung zum Internet 🤔',
    noInternetDescription:
      'Du scheinst aktuell nicht mit dem Internet verbunden zu sein. Ohne Internetverbindung kann die App leider nicht verwendet werden.',
    checkSettings: 'Bitte überprüfe deine Einstellungen und versuche es anschließend erneut.',
    tryAgain: 'Erneut versuchen',
  },
  en: {
    noInternetConnection: 'No connection to the internet 🤔',
    noInternetDescription:
      "You don't seem to be currently connected to the internet. Unfortunately, without an internet connection, the app cannot be used.",
    checkSettings: 'Please check your settings and then try again',
    tryAgain: 'Try again',
  },
});
