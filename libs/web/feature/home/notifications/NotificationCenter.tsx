// The full list of notifications, and the home's short list that shows the first one.
import { useTranslation } from '@quorvanta/util';
import { Button, ContentDialog } from '@quorvanta/design-system';
import { useNotifications } from './NotificationsProvider';
import './notifications.css';

export function NotificationCenter() {
  const t = useTranslation().NotificationCenter;
  const { notifications, closeNotificationCenter } = useNotifications();
  const empty = notifications.length === 0;
  return (
    <ContentDialog title={empty ? undefined : t.title()} label={t.title()} onClose={closeNotificationCenter} autoFocus>
      {empty ? (
        <div className="qv-notification-center__empty">
          <span aria-hidden="true">📭</span>
          <h3>{t.noNotificationsHeadline()}</h3>
          <p>{t.noNotificationsDescription()}</p>
        </div>
      ) : (
        <ul className="qv-notification-list">
          {notifications.map(({ key, item }) => (
            <li key={key}>{item}</li>
          ))}
        </ul>
      )}
    </ContentDialog>
  );
}

/** The home's short list: the first notification and, when there are more, the way to all of them. */
export function Notifications() {
  const t = useTranslation().NotificationCenter;
  const { notifications, openNotificationCenter } = useNotifications();
  if (notifications.length === 0) return null;
  return (
    <section className="qv-notifications" aria-label={t.title()}>
      {notifications[0].item}
      {notifications.length > 1 ? (
        <Button priority="quaternary" size="small" onClick={openNotificationCenter}>
          {t.showMoreNotifications({ count: notifications.length })}
        </Button>
      ) : null}
    </section>
  );
}
