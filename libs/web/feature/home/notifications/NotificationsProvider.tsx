// The notifications of the whole application, computed once and shared by the home's short list and
// the notification centre; the centre's open state lives here too.
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { getLoggingProvider, getStorage, StorageKeys } from '@quorvanta/util';
import { useUser } from '@quorvanta/feature/profile';
import { useDebug } from '@quorvanta/feature/ui';
import { useYears } from '@quorvanta/feature/years';
import { useYearNavigator } from '@quorvanta/web-feature/years';
import { DISMISSAL_TIMEOUTS, dismissalState, kindOfKey, notificationKeys, yearPositionOfKey } from './rules';
import { EmailConfirmationNotification, PasswordlessNotification, PaymentNotification } from './NotificationItems';
import { NotificationCenter } from './NotificationCenter';

export interface DrawnNotification {
  key: string;
  item: ReactNode;
}

export interface NotificationsValue {
  notifications: DrawnNotification[];
  isNotificationCenterOpen: boolean;
  openNotificationCenter(): void;
  closeNotificationCenter(): void;
  toggleNotificationCenter(): void;
}

const NotificationsContext = createContext<NotificationsValue | undefined>(undefined);

export function useNotifications(): NotificationsValue {
  const value = useContext(NotificationsContext);
  if (!value) throw new Error('useNotifications needs the NotificationsProvider of the application frame');
  return value;
}

/** Whether the passwordless box is dismissed; an expired entry is removed when read. */
function usePasswordlessDismissal(debug: boolean): [boolean, () => void] {
  const [dismissed, setDismissed] = useState(true);
  const [changed, setChanged] = useState(0);
  useEffect(() => {
    let current = true;
    const storage = getStorage();
    storage
      .getItem(StorageKeys.passwordlessTrigger)
      .then(async (stored) => {
        const state = dismissalState(
          stored === null ? undefined : Number(stored),
          Date.now(),
          DISMISSAL_TIMEOUTS.passwordless,
          debug,
        );
        if (state === 'expired') await storage.removeItem(StorageKeys.passwordlessTrigger);
        if (current) setDismissed(state === 'hidden');
      })
      .catch((error: unknown) => getLoggingProvider().logException(error));
    return () => {
      current = false;
    };
  }, [debug, changed]);
  const dismiss = useCallback(() => {
    setDismissed(true);
    void getStorage()
      .setItem(StorageKeys.passwordlessTrigger, String(Date.now()))
      .finally(() => setChanged((n) => n + 1));
  }, []);
  return [dismissed, dismiss];
}

export function NotificationsProvider({ children }: { children: ReactNode }) {
  const user = useUser();
  const years = useYears();
  // The payment overview after sending is not built yet: a payment notice opens its year until then.
  const openYear = useYearNavigator();
  const debug = useDebug();
  const [passwordlessDismissed, dismissPasswordless] = usePasswordlessDismissal(debug);
  const [open, setOpen] = useState(false);

  const notifications = useMemo(
    () =>
      notificationKeys({ years, user, passwordlessDismissed }).map((key): DrawnNotification => {
        const kind = kindOfKey(key);
        if (kind === 'paymentFailed' || kind === 'paymentReady') {
          const year = years[yearPositionOfKey(key)];
          return {
            key,
            item: <PaymentNotification kind={kind} taxYear={year.year} onOpen={() => void openYear(year.id)} />,
          };
        }
        switch (key) {
          case 'email':
            return { key, item: <EmailConfirmationNotification email={user.email} /> };
          default:
            return { key, item: <PasswordlessNotification onDismiss={dismissPasswordless} /> };
        }
      }),
    [years, user, passwordlessDismissed, dismissPasswordless, openYear],
  );

  const value = useMemo<NotificationsValue>(
    () => ({
      notifications,
      isNotificationCenterOpen: open,
      openNotificationCenter: () => setOpen(true),
      closeNotificationCenter: () => setOpen(false),
      toggleNotificationCenter: () => setOpen((was) => !was),
    }),
    [notifications, open],
  );

  return (
    <NotificationsContext.Provider value={value}>
      {children}
      {open ? <NotificationCenter /> : null}
    </NotificationsContext.Provider>
  );
}
