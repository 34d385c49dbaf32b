// @vitest-environment jsdom
// The legacy chat's header and its menu over the store: what the title says, and which menu entries a
// year offers before and after it was submitted.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { fakeBackEnd, installClient, json, type RecordedRequest } from '@quorvanta/api/testing/fakeBackEnd';
import { installTexts } from '@quorvanta/api/modules/testTexts';
import type { Bot, BotStatus } from '@quorvanta/feature/chat';
import { createRootStore } from '@quorvanta/feature/store';
import { fetchYearsSucceeded } from '@quorvanta/feature/years';
import { year } from '@quorvanta/feature/years/testing/fixtures';
import { fetchGraphsSucceeded } from '@quorvanta/sdk';
import { setLocale, setStore, setYearIdSelector } from '@quorvanta/util';
import { DialogHost } from '@quorvanta/design-system';
import { NavigationProvider, type Navigation } from '@quorvanta/web-hooks';
import { ChatMenu } from './ChatMenu';
import { LegacyTitle } from './LegacyHeader';

const BOT_ID = 'y2020';

function botWith(status: Partial<BotStatus>): Bot {
  return {
    id: BOT_ID,
    name: 'bot',
    title: 'Steuerjahr 2020',
    year: 2020,
    scope: 'production',
    version: 1,
    refund: 0,
    languages: ['de'],
    botStatus: {
      id: BOT_ID,
      active: true,
      refund: 321,
      status: 'editing',
      deliveryState: 'start',
      showRefundDiscrepancy: false,
      showTaxProcessingDurationWarning: false,
      isObjectionPeriodExpired: false,
      ...status,
    },
  } as Bot;
}

let store: ReturnType<typeof createRootStore>;
let requests: RecordedRequest[];
const navigation: Navigation = {
  pathname: '/steuerjahr/2020',
  search: '',
  pattern: '/steuerjahr/[id]',
  params: { id: '2020' },
  push: vi.fn(),
  replace: vi.fn(),
};

async function setUp(status: Partial<BotStatus>, userState = 'active') {
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  installTexts('de');
  await setLocale('de');
  store = createRootStore({ preloadedState: { user: { user: { id: 'u1', state: userState } } } as never });
  setStore(store);
  setYearIdSelector(() => BOT_ID);
  store.dispatch(fetchYearsSucceeded({ years: [year(BOT_ID, { year: 2020, legacy: true })], activeYearId: BOT_ID }));
  store.dispatch(fetchGraphsSucceeded({ bots: [botWith(status)], activeBotId: BOT_ID }));
  requests = fakeBackEnd((request) =>
    request.path.includes('/pdf')
      ? json(200, { data: btoa('%PDF-1.7'), filename: 'Steuererklaerung-2020.pdf' })
      : json(404, {}),
  );
}

const mount = (element: React.ReactElement) =>
  render(
    <NavigationProvider value={navigation}>
      {element}
      <DialogHost />
    </NavigationProvider>,
  );

function menuEntries(): string[] {
  fireEvent.click(screen.getByRole('button', { name: 'Menü des Chats' }));
  return within(screen.getByRole('menu'))
    .getAllByRole('menuitem')
    .map((item) => item.textContent ?? '');
}

beforeEach(() => vi.mocked(navigation.push).mockClear());
afterEach(cleanup);

describe('the chat menu of a legacy year', () => {
  const delivered = { deliveryState: 'finished', submitId: 's2' } as const;
  it.each([
    ['while it may be changed', { status: 'editing' }, ['Berechnung', 'Zurücksetzen']],
    [
      'sent and delivered',
      { status: 'sent', ...delivered },
      ['Berechnung', 'PDF herunterladen', 'Finanzamt kontaktieren'],
    ],
    ['sent, not delivered yet', { status: 'sent', submitId: 's1' }, ['Berechnung', 'Finanzamt kontaktieren']],
    [
      'closed, edited again after a delivery',
      { status: 'closed', lastDelivered: { ...botWith(delivered).botStatus, status: 'sent' } },
      ['Berechnung', 'PDF herunterladen', 'Finanzamt kontaktieren'],
    ],
  ] as const)('%s', async (_, status, entries) => {
    await setUp(status as Partial<BotStatus>);
    mount(<ChatMenu />);
    expect(menuEntries()).toEqual([...entries, 'Support fragen', 'Häufige Fragen']);
  });

  it('offers no calculation while the remote configuration switched it off', async () => {
    await setUp({ status: 'editing' });
    store.dispatch({ type: 'QV/CHANGE_CALCULATION', payload: { disabled: true } });
    mount(<ChatMenu />);
    expect(menuEntries()).not.toContain('Berechnung');
  });

  it('downloads the PDF of the last delivery', async () => {
    await setUp({
      status: 'sent',
      lastDelivered: { ...botWith({}).botStatus, deliveryState: 'finished', submitId: 's0' },
    });
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => undefined);
    mount(<ChatMenu />);
    menuEntries();
    await act(async () => void fireEvent.click(screen.getByRole('menuitem', { name: 'PDF herunterladen' })));
    await vi.waitFor(() => expect(click).toHaveBeenCalled());
    expect(requests.map((request) => request.path.split('?')[0])).toEqual([`v2/years/${BOT_ID}/submissions/s0/pdf`]);
    expect((click.mock.contexts[0] as HTMLAnchorElement).download).toBe('Steuererklaerung-2020.pdf');
    click.mockRestore();
  });

  it('leads to the year’s page for the tax office', async () => {
    await setUp({ status: 'sent' });
    mount(<ChatMenu />);
    menuEntries();
    fireEvent.click(screen.getByRole('menuitem', { name: 'Finanzamt kontaktieren' }));
    expect(navigation.push).toHaveBeenCalledWith('/steuerjahr/2020');
  });
});

describe('the legacy chat title', () => {
  it('is the refund, opening the calculation', async () => {
    await setUp({ status: 'editing' });
    mount(<LegacyTitle fallback="Steuerjahr 2020" />);
    const title = screen.getByRole('button', { name: /Rückerstattung 2020/ });
    fireEvent.click(title);
    expect(await screen.findByRole('dialog')).toBeTruthy();
  });

  it.each([
    ['signed out: the product', 'temporary', false, 'Quorvanta'],
    ['with the debug flag: the environment after it', 'temporary', true, 'Quorvanta [prod]'],
  ])('%s', async (_, userState, debug, text) => {
    await setUp({ status: 'editing' }, userState);
    if (debug) store.dispatch({ type: 'QV/TRIGGER_DEBUG', payload: { value: true } });
    const { container } = mount(<LegacyTitle fallback="Steuerjahr 2020" />);
    expect(container.textContent).toBe(text);
  });
});
