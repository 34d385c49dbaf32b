import { defineSection } from '../section';

// The account's e-mail preferences.
export const Notifications = defineSection({
  de: {
    headline: 'Benachrichtigungen',
    description: 'Welche E-Mails möchtest du von uns bekommen?',
    tips: 'Steuertipps',
    tipsDescription: 'Hinweise, mit denen du mehr zurückbekommst',
    news: 'Neuigkeiten',
    newsDescription: 'Neue Funktionen und Angebote',
    reminders: 'Erinnerungen',
    remindersDescription: 'Fristen und offene Schritte deiner Steuererklärung',
    error: 'Die Einstellung konnte nicht gespeichert werden.',
  },
  en: {
    headline: 'Notifications',
    description: 'Which e-mails would you like to get from us?',
    tips: 'Tax tips',
    tipsDescription: 'Hints that get you more back',
    news: 'News',
    newsDescription: 'New features and offers',
    reminders: 'Reminders',
    remindersDescription: 'Deadlines and open steps of your tax return',
    error: 'The setting could not be saved.',
  },
});
