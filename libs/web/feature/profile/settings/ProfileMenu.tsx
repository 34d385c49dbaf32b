// The profile menu: where each entry leads depends on whether the account has a password and is
// confirmed. Below it the build's version (with the commit in debug mode).
import type { MouseEvent } from 'react';
import { useTranslation } from '@quorvanta/util';
import { useUser } from '@quorvanta/feature/profile';
import { useDebug } from '@quorvanta/feature/ui';
import { buildVersion } from '@quorvanta/web-util/desktop/buildTarget';
import { useRouter } from '@quorvanta/web-hooks';
import { SignOutButton } from '../SignOutButton';

export interface MenuEntry {
  label: string;
  route: string;
}

export interface MenuSection {
  title: string;
  entries: MenuEntry[];
}

export function useMenuSections(): MenuSection[] {
  const t = useTranslation().Profile;
  const { passwordSet, state } = useUser();
  const confirmedByPassword = passwordSet || state === 'pending';
  return [
    {
      title: t.profileSection(),
      entries: [
        { label: t.name(), route: '/profil/name' },
        { label: t.email(), route: confirmedByPassword ? '/profil/email' : '/profil/email-setzen' },
      ],
    },
    {
      title: t.securitySection(),
      entries: [
        passwordSet
          ? { label: t.passwordChange(), route: '/profil/passwort' }
          : { label: t.passwordSet(), route: '/profil/passwort-setzen' },
        { label: t.devices(), route: '/profil/geraete' },
      ],
    },
    {
      title: t.generalSection(),
      entries: [
        { label: t.notifications(), route: '/profil/benachrichtungen' },
        { label: t.language(), route: '/profil/sprache' },
        {
          label: t.deleteAccount(),
          route: confirmedByPassword ? '/profil/account-loeschen' : '/profil/account-loeschen-erfolgreich',
        },
      ],
    },
  ];
}

export function ProfileMenu() {
  const t = useTranslation().Profile;
  const router = useRouter();
  const debug = useDebug();
  const sections = useMenuSections();
  const { version, commit } = buildVersion();
  const open = (route: string) => (event: MouseEvent) => {
    event.preventDefault();
    router.push(route);
  };
  return (
    <nav className="qv-profile-menu" aria-label={t.menuLabel()}>
      {sections.map((section) => (
        <div key={section.title} className="qv-profile-menu__section">
          <h2>{section.title}</h2>
          <ul>
            {section.entries.map((entry) => (
              <li key={entry.route}>
                <a
                  href={entry.route}
                  className="qv-profile-menu__entry"
                  aria-current={router.pathname === entry.route ? 'page' : undefined}
                  onClick={open(entry.route)}
                >
                  {entry.label}
                  <span aria-hidden="true">›</span>
                </a>
              </li>
            ))}
          </ul>
        </div>
      ))}
      <SignOutButton />
      <p className="qv-profile-menu__version">{t.version({ version: debug ? `${version} / ${commit}` : version })}</p>
    </nav>
  );
}
