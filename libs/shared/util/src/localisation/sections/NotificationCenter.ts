import { defineSection } from '../section';

export const NotificationCenter = defineSection({
  de: {
    title: 'Benachrichtigungen',
    noNotificationsHeadline: 'Auf dem neusten Stand',
    noNotificationsDescription: 'Im Moment haben wir keine neuen Benachrichtigungen für dich.',
    showMoreNotifications: 'Alle {count:number} anzeigen',
  },
  en: {
    title: 'Notifications',
    noNotificationsHeadline: 'All caught up',
    noNotificationsDescription: 'We have no new notifications for you at the moment.',
    showMoreNotifications: 'Show all {count:number}',
  },
});
