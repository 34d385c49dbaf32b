// The profile area: the menu and the screen of the current route side by side on a wide window; on a
// narrow one the menu is a page of its own ("/profil") and each screen leads back to it.
import { useEffect, type ComponentType } from 'react';
import { useTranslation } from '@quorvanta/util';
import { refetchUser, useUser } from '@quorvanta/feature/profile';
import { useBreakpoint, useRouter } from '@quorvanta/web-hooks';
import { useAuthenticatedRequired } from '../accessRules';
import { DeleteAccountSettings } from './DeleteAccountSettings';
import { DeleteAccountStart } from './DeleteAccountStart';
import { DeviceSettings } from './DeviceSettings';
import { EmailSettings } from './EmailSettings';
import { LanguageSettings } from './LanguageSettings';
import { NameSettings } from './NameSettings';
import { NotificationSettings } from './NotificationSettings';
import { ProfileScreen } from './parts';
import { PasswordSettings } from './PasswordSettings';
import { ProfileMenu, routeForAccount } from './ProfileMenu';
import { SetEmailStart, SetPasswordStart } from './CodeOnlyStarts';
import '../profile.css';

function PinCode() {
  return <ProfileScreen title={useTranslation().Profile.pinCodeHeadline()}>{null}</ProfileScreen>;
}

const PROFILE_SCREENS: Record<string, ComponentType> = {
  '/profil/name': NameSettings,
  '/profil/email': EmailSettings,
  '/profil/email-setzen': SetEmailStart,
  '/profil/passwort': PasswordSettings,
  '/profil/passwort-setzen': SetPasswordStart,
  '/profil/geraete': DeviceSettings,
  '/profil/benachrichtungen': NotificationSettings,
  '/profil/sprache': LanguageSettings,
  '/profil/account-loeschen': DeleteAccountSettings,
  '/profil/account-loeschen-erfolgreich': DeleteAccountStart,
  '/profil/pincode': PinCode,
};

export function ProfileArea() {
  const allowed = useAuthenticatedRequired();
  const t = useTranslation().Profile;
  const router = useRouter();
  const user = useUser();
  const wide = useBreakpoint('desktop');
  const route = router.pattern ?? router.pathname;
  const onMenu = route === '/profil';
  const fitting = routeForAccount(route, user);
  const Screen = PROFILE_SCREENS[route];

  useEffect(() => {
    if (allowed) void refetchUser().catch(() => undefined);
  }, [allowed]);
  useEffect(() => {
    if (wide && onMenu) router.replace('/profil/name');
    else if (allowed && fitting !== route) router.replace(fitting);
  }, [wide, onMenu, allowed, fitting, route, router]);

  if (!allowed) return null;
  return (
    <main className="qv-profile">
      <header className="qv-profile__header">
        <a
          href="/"
          className="qv-profile__home"
          onClick={(event) => {
            event.preventDefault();
            router.push('/');
          }}
        >
          ← {t.home()}
        </a>
        <h1>{t.profileSettingsTitle()}</h1>
      </header>
      <div className="qv-profile__layout">
        {wide || onMenu ? <ProfileMenu /> : null}
        {Screen ? (
          <div className="qv-profile__content">
            {wide ? null : (
              <a
                href="/profil"
                className="qv-profile__back"
                onClick={(event) => {
                  event.preventDefault();
                  router.push('/profil');
                }}
              >
                ← {t.backToMenu()}
              </a>
            )}
            <Screen key={route} />
          </div>
        ) : null}
      </div>
    </main>
  );
}
