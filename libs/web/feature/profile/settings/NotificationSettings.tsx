// The account's e-mail preferences. A switch shows its new value at once; shortly after, the stored
// user's value shows again (the saved one, or the old one when saving failed).
import { useEffect, useRef, useState } from 'react';
import { getTranslation, useTranslation } from '@quorvanta/util';
import { updateUser, useUser } from '@quorvanta/feature/profile';
import { Switch } from '@quorvanta/design-system';
import { toast } from '@quorvanta/web-util';
import { ProfileScreen } from './parts';

export const LOCAL_VALUE_MS = 500;

const PREFERENCES = ['tipsEmailNotifications', 'newsEmailNotifications', 'remindersEmailNotifications'] as const;
type Preference = (typeof PREFERENCES)[number];

export function NotificationSettings() {
  const t = useTranslation().Notifications;
  const user = useUser();
  const [local, setLocal] = useState<Partial<Record<Preference, boolean>>>({});
  const timers = useRef(new Map<Preference, ReturnType<typeof setTimeout>>());
  useEffect(() => () => timers.current.forEach(clearTimeout), []);

  function toggle(preference: Preference, value: boolean) {
    setLocal((shown) => ({ ...shown, [preference]: value }));
    updateUser({ [preference]: value }).catch(() => toast.error(getTranslation().Notifications.error()));
    clearTimeout(timers.current.get(preference));
    timers.current.set(
      preference,
      setTimeout(() => setLocal(({ [preference]: _dropped, ...rest }) => rest), LOCAL_VALUE_MS),
    );
  }

  const texts: Record<Preference, { label: string; description: string }> = {
    tipsEmailNotifications: { label: t.tips(), description: t.tipsDescription() },
    newsEmailNotifications: { label: t.news(), description: t.newsDescription() },
    remindersEmailNotifications: { label: t.reminders(), description: t.remindersDescription() },
  };
  return (
    <ProfileScreen title={t.headline()}>
      <p>{t.description()}</p>
      <div className="qv-profile-switches">
        {PREFERENCES.map((preference) => (
          <Switch
            key={preference}
            label={texts[preference].label}
            description={texts[preference].description}
            checked={local[preference] ?? user[preference]}
            onChange={(value) => toggle(preference, value)}
          />
        ))}
      </div>
    </ProfileScreen>
  );
}
