// The home screen of a user: a greeting with the bell, the notifications, the tax years as cards and
// the account and general menus.
import { useEffect, useState } from 'react';
import { Button, Markdown } from '@quorvanta/design-system';
import { events, getLoggingProvider, useLocale, useSelector, useTranslation } from '@quorvanta/util';
import { showDialog } from '@quorvanta/web-util';
import { useBreakpoint, useRouter } from '@quorvanta/web-hooks';
import { useIsAuthenticated, useUser, useUserId } from '@quorvanta/feature/profile';
import { fetchYearsWithFlags, yearsSelectors, type YearsRoot } from '@quorvanta/feature/years';
import { useOptionsConfig } from '@quorvanta/feature/ui';
import { DevMenuButton } from '@quorvanta/web-feature/common';
import { SignOutButton, useUserRequired } from '@quorvanta/web-feature/profile';
import { useYearNavigator } from '@quorvanta/web-feature/years';
import { MainLayout } from '@quorvanta/web-feature/navigation';
import { Notifications, useNotifications } from './notifications';
import { AboutDialog } from './AboutDialog';
import { YearCard } from './YearCard';
import { SOCIAL_LINKS } from './links';
import { homeTextFor } from './homeText';
import './home.css';

export function HomeHeader() {
  const t = useTranslation().Home;
  const user = useUser();
  const { notifications, toggleNotificationCenter, isNotificationCenterOpen } = useNotifications();
  return (
    <header className="qv-home__header">
      <h1 className="qv-visually-hidden">{t.title()}</h1>
      <div>
        <p className="qv-home__hi">{t.hi({ name: user.forename }).trim()}</p>
        <p className="qv-home__welcome">{t.welcomeBack()}</p>
      </div>
      <button
        type="button"
        className="qv-icon-button qv-home__bell"
        aria-label={notifications.length ? `${t.bell()} (${notifications.length})` : t.bell()}
        aria-expanded={isNotificationCenterOpen}
        onClick={toggleNotificationCenter}
      >
        <svg width="22" height="22" viewBox="0 0 24 24" aria-hidden="true">
          <path
            d="M12 3a6 6 0 0 0-6 6v4l-2 3h16l-2-3V9a6 6 0 0 0-6-6zm-2 15a2 2 0 0 0 4 0"
            fill="none"
            stroke="currentColor"
            strokeWidth="2"
            strokeLinejoin="round"
          />
        </svg>
        {notifications.length ? <span className="qv-home__bell-dot" /> : null}
      </button>
    </header>
  );
}

/** The remote text of the day, when the configuration has one. */
function HomeText() {
  const text = homeTextFor(useOptionsConfig().homeText, useLocale());
  if (!text) return null;
  return (
    <div className="qv-home__text">
      <Markdown source={text} />
    </div>
  );
}

function HomeMenus() {
  const t = useTranslation();
  const router = useRouter();
  const signedIn = useIsAuthenticated();
  return (
    <div className="qv-home__menus">
      <section aria-label={t.Home.accountMenuSectionTitle()}>
        <h2 className="qv-home__label">{t.Home.accountMenuSectionTitle()}</h2>
        <ul className="qv-home__menu">
          {signedIn ? (
            <li>
              <button type="button" className="qv-popup-menu__item" onClick={() => router.push('/profil')}>
                {t.WebNavigation.profile()}
              </button>
            </li>
          ) : null}
          <li>
            <SignOutButton />
          </li>
        </ul>
      </section>
      <section aria-label={t.Home.generalMenuSectionTitle()}>
        <h2 className="qv-home__label">{t.Home.generalMenuSectionTitle()}</h2>
        <ul className="qv-home__menu">
          <li>
            <button type="button" className="qv-popup-menu__item" onClick={() => void showDialog(<AboutDialog />)}>
              {t.Home.about()}
            </button>
          </li>
          <li>
            <DevMenuButton />
          </li>
        </ul>
      </section>
    </div>
  );
}

export function Home() {
  const allowed = useUserRequired();
  const t = useTranslation().Home;
  const userId = useUserId();
  const wide = useBreakpoint('desktop');
  const [allYears, setAllYears] = useState(false);
  const years = useSelector((state: YearsRoot) => yearsSelectors.getYearsForList(state, allYears));
  const yearCount = useSelector((state: YearsRoot) => yearsSelectors.getYears(state).length);
  const openYear = useYearNavigator();

  useEffect(() => {
    if (!userId) return;
    fetchYearsWithFlags().catch((error: unknown) => getLoggingProvider().logException(error, { type: 'warning' }));
    void events.emit('survey', { triggerId: 'homeScreenEnter' });
  }, [userId]);

  if (!allowed) return null;
  return (
    <MainLayout>
      <div className="qv-home">
        <HomeHeader />
        <div className="qv-home__columns">
          <main className="qv-home__main">
            {wide ? null : <Notifications />}
            <HomeText />
            <h2 className="qv-home__label">{t.taxYears()}</h2>
            <nav aria-label={t.taxYears()}>
              <ul className="qv-home__years">
                {years.map((year) => (
                  <li key={year.id}>
                    <YearCard
                      year={year}
                      onOpen={() =>
                        void openYear(year.id).catch((error: unknown) => getLoggingProvider().logException(error))
                      }
                    />
                  </li>
                ))}
              </ul>
            </nav>
            {yearCount > 4 ? (
              <Button priority="tertiary" size="small" onClick={() => setAllYears((was) => !was)}>
                {allYears ? t.showLessTaxYears() : t.showMoreTaxYears()}
              </Button>
            ) : null}
            {wide ? null : <HomeMenus />}
          </main>
          {wide ? (
            <aside className="qv-home__side">
              <Notifications />
              <HomeMenus />
              <ul className="qv-home__links">
                {SOCIAL_LINKS.map(([label, address]) => (
                  <li key={label}>
                    <a href={address} target="_blank" rel="noreferrer">
                      {label}
                    </a>
                  </li>
                ))}
              </ul>
            </aside>
          ) : null}
        </div>
      </div>
    </MainLayout>
  );
}
