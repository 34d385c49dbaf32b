// The profile menu: where each entry leads depends on whether the account has a password and is
// confirmed. Below it the build's version (with the commit in debug mode).
import type { MouseEvent } from 'react';
import { useTranslation } from '@quorvanta/util';
import { useUser } from '@quorvanta/feature/profile';
import type { User } from '@quorvanta/api';
import { useDebug } from '@quorvanta/feature/ui';
import { buildVersion } from '@quorvanta/web-util/desktop/buildTarget';
import { useRouter } from '@quorvanta/web-hooks';
import { SignOutButton } from '../SignOutButton';

interface MenuEntry {
  label: string;
  route: string;
}

interface MenuSection {
  title: string;
  entries: MenuEntry[];
}

/**
 * The screen of `route` that fits the account: an account without password (and already confirmed)
 * changes its address and is deleted through mailed links.
 */
export function routeForAccount(route: string, { passwordSet, state }: Pick<User, 'passwordSet' | 'state'>): string {
  if (passwordSet || state === 'pending') return route;
  if (route === '/profil/email') return '/profil/email-setzen';
  if (route === '/profil/account-loeschen') return '/profil/account-loeschen-erfolgreich';
  return route;
}

function useMenuSections(): MenuSection[] {
  const t = useTranslation().Profile;
  const user = useUser();
  return [
    {
      title: t.profileSection(),
      entries: [
        { label: t.name(), route: '/profil/name' },
        { label: t.email(), route: routeForAccount('/profil/email', user) },
      ],
    },
    {
      title: t.securitySection(),
      entries: [
        user.passwordSet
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
        { label: t.deleteAccount(), route: routeForAccount('/profil/account-loeschen', user) },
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
                  aria-current={router.pattern === entry.route ? 'page' : undefined}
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
