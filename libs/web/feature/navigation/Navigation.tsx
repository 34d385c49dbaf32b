// The navigation bar on the left of the main layout (from tablet width up): home or sign-in, the tax
// return with a hover card of the years, the profile and, with the developer menu open, the developer
// options. (Invite, support and FAQ join when their screens exist.)
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { Logo } from '@quorvanta/design-system';
import { getLoggingProvider, useSelector, useTranslation } from '@quorvanta/util';
import { showDialog } from '@quorvanta/web-util';
import { useRouter } from '@quorvanta/web-hooks';
import { useIsAuthenticated } from '@quorvanta/feature/profile';
import { useDevMenuOpen } from '@quorvanta/feature/ui';
import {
  fetchYearsWithFlags,
  useYears,
  yearsSelectors,
  type Year,
  type YearStatus,
  type YearsRoot,
} from '@quorvanta/feature/years';
import { DevMenu } from '@quorvanta/web-feature/common';
import { isChatPageRoute, isTaxReturnRoute, useYearNavigator } from '@quorvanta/web-feature/years';
import './navigation.css';

const HOVER_OPEN_MS = 100;
const HOVER_CLOSE_MS = 300;
const YEARS_RELOAD_MS = 60_000;
const HOVER_YEARS = 4;

const YEAR_STATUS: Record<YearStatus, { key: 'start' | 'continue' | 'unsupported' | 'complete'; tone: string }> = {
  open: { key: 'start', tone: 'info' },
  editing: { key: 'continue', tone: 'warning' },
  ready: { key: 'continue', tone: 'warning' },
  unsupported: { key: 'unsupported', tone: 'neutral' },
  sent: { key: 'complete', tone: 'success' },
};

/** Opens 100 ms after the pointer came and closes 300 ms after it left. */
function useHoverCard(onOpen?: () => void) {
  const [open, setOpen] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  const schedule = (next: boolean, ms: number) => {
    clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      setOpen(next);
      if (next) onOpen?.();
    }, ms);
  };
  return {
    open,
    handlers: {
      onPointerEnter: () => schedule(true, HOVER_OPEN_MS),
      onPointerLeave: () => schedule(false, HOVER_CLOSE_MS),
      onFocus: () => schedule(true, 0),
      onBlur: (event: React.FocusEvent) => {
        if (!event.currentTarget.contains(event.relatedTarget as Node | null)) schedule(false, 0);
      },
    },
  };
}

export function NavigationItem({
  icon,
  label,
  active,
  onClick,
  children,
  hover,
}: {
  icon: string;
  label: string;
  active?: boolean;
  onClick?: () => void;
  children?: ReactNode;
  hover?: ReturnType<typeof useHoverCard>['handlers'];
}) {
  return (
    <li className="qv-nav__entry" {...hover}>
      <button
        type="button"
        className={`qv-nav__item${active ? ' qv-nav__item--active' : ''}`}
        aria-current={active ? 'page' : undefined}
        onClick={onClick}
      >
        <span className="qv-nav__icon" aria-hidden="true">
          {icon}
        </span>
        <span className="qv-nav__label">{label}</span>
      </button>
      {children}
    </li>
  );
}

/** The first years as sub-items; the year on screen cannot be opened again. */
export function NavigationTaxYears({ years, onOpen }: { years: Year[]; onOpen(year: Year): void }) {
  const t = useTranslation().WebNavigation;
  const { pattern } = useRouter();
  const onScreen = useSelector((state: YearsRoot) =>
    isChatPageRoute(pattern)
      ? (yearsSelectors.getTaskContextYearId(state) ?? yearsSelectors.getActiveYearId(state))
      : undefined,
  );
  return (
    <ul className="qv-nav__card">
      {years.slice(0, HOVER_YEARS).map((year) => {
        const status = YEAR_STATUS[year.status];
        return (
          <li key={year.id}>
            <button
              type="button"
              className="qv-nav__sub-item"
              disabled={year.id === onScreen}
              onClick={() => onOpen(year)}
            >
              <span>{t.taxYear({ year: year.year })}</span>
              <span className={`qv-chip qv-chip--${status.tone}`}>{t[status.key]()}</span>
            </button>
          </li>
        );
      })}
    </ul>
  );
}

export function Navigation() {
  const t = useTranslation().WebNavigation;
  const router = useRouter();
  const signedIn = useIsAuthenticated();
  const devMenuOpen = useDevMenuOpen();
  const years = useYears();
  const activeYearId = useSelector(yearsSelectors.getActiveYearId);
  const openYear = useYearNavigator();
  const lastReload = useRef(0);
  const taxHover = useHoverCard(() => {
    if (!signedIn || Date.now() - lastReload.current < YEARS_RELOAD_MS) return;
    lastReload.current = Date.now();
    fetchYearsWithFlags().catch((error: unknown) => getLoggingProvider().logException(error, { type: 'warning' }));
  });
  const profileHover = useHoverCard();
  const open = (yearId: string | undefined) =>
    yearId && void openYear(yearId).catch((error: unknown) => getLoggingProvider().logException(error));
  const onYearPage = isChatPageRoute(router.pattern);

  return (
    <nav className="qv-nav" aria-label={t.label()}>
      <button type="button" className="qv-nav__logo" onClick={() => router.push('/')}>
        <Logo />
      </button>
      <ul className="qv-nav__items">
        {signedIn ? (
          <NavigationItem icon="⌂" label={t.home()} active={router.pathname === '/'} onClick={() => router.push('/')} />
        ) : (
          <NavigationItem
            icon="→"
            label={t.login()}
            active={router.pathname.includes('/willkommen')}
            onClick={() => router.push('/willkommen')}
          />
        )}
        <NavigationItem
          icon="§"
          label={t.taxDeclaration()}
          active={isTaxReturnRoute(router.pathname)}
          onClick={onYearPage ? undefined : () => open(activeYearId ?? years[0]?.id)}
          hover={signedIn ? taxHover.handlers : undefined}
        >
          {signedIn && taxHover.open && years.length ? (
            <NavigationTaxYears years={years} onOpen={(year) => open(year.id)} />
          ) : null}
        </NavigationItem>
        <NavigationItem
          icon="☺"
          label={t.profile()}
          active={router.pathname.startsWith('/profil')}
          onClick={signedIn ? () => router.push('/profil') : undefined}
          hover={signedIn ? undefined : profileHover.handlers}
        >
          {!signedIn && profileHover.open ? (
            <div className="qv-nav__card">
              <p>{t.alreadyRegistered()}</p>
              <button type="button" className="qv-link-button" onClick={() => router.push('/anmelden')}>
                {t.loginNow()}
              </button>
            </div>
          ) : null}
        </NavigationItem>
        {devMenuOpen ? <NavigationItem icon="⚙" label={t.dev()} onClick={() => void showDialog(<DevMenu />)} /> : null}
      </ul>
    </nav>
  );
}
