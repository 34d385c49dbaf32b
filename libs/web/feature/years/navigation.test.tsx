// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { ReactNode } from 'react';
import { renderHook } from '@testing-library/react';
import { setStore } from '@quorvanta/util';
import { fakeBackEnd, installClient, json } from '@quorvanta/api/testing/fakeBackEnd';
import { createRootStore } from '@quorvanta/feature/store';
import {
  DEFAULT_STICKER_CONFIG,
  fetchYearsSucceeded,
  fetchYearSucceeded,
  type TaskOfYear,
  type Year,
} from '@quorvanta/feature/years';
import type { Bot, BotStatus } from '@quorvanta/feature/chat';
import { NavigationProvider, type Navigation } from '@quorvanta/web-hooks';
import { legacyYearPage, useYearNavigation, useYearNavigator } from './navigation';

const task = (id: string, fields: Partial<TaskOfYear> = {}): TaskOfYear => ({
  id,
  title: id,
  description: '',
  status: 'open',
  priority: 'required',
  stickerConfig: DEFAULT_STICKER_CONFIG,
  ...fields,
});
const year = (fields: Partial<Year> = {}): Year => ({
  id: 'y1',
  year: 2024,
  title: '2024',
  status: 'editing',
  scope: 'production',
  refund: 0,
  ...fields,
});

let store: ReturnType<typeof createRootStore>;
beforeEach(async () => {
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  store = createRootStore();
  setStore(store);
});

function openWith(useNavigator: () => (yearId: string) => Promise<void> = useYearNavigation) {
  const push = vi.fn();
  const navigation: Navigation = { pathname: '/', search: '', pattern: '/', params: {}, push, replace: vi.fn() };
  const wrapper = ({ children }: { children: ReactNode }) => (
    <NavigationProvider value={navigation}>{children}</NavigationProvider>
  );
  const { result } = renderHook(() => useNavigator(), { wrapper });
  return { open: result.current, push };
}

describe('opening a task-based year', () => {
  const intro = task('intro', { intro: true });

  it.each([
    ['not started: its intro task', year({ tasks: [intro, task('a')] }), '/jahr/2024/abschnitt/intro'],
    ['started: its task overview', year({ tasks: [intro, task('a', { status: 'editing' })] }), '/jahr/2024'],
    ['without intro task: its task overview', year({ tasks: [task('a')] }), '/jahr/2024'],
    ['a test year, by its id', year({ scope: 'test', tasks: [task('a')] }), '/jahr/y1'],
  ])('%s', async (_, loaded, route) => {
    const requests = fakeBackEnd();
    store.dispatch(fetchYearSucceeded({ year: loaded }));
    const { open, push } = openWith();
    await open('y1');
    expect(push.mock.calls).toEqual([[route]]);
    expect(requests).toEqual([]);
  });

  it('loads the tasks first when none are known', async () => {
    const requests = fakeBackEnd(() => json(200, { year: { ...year(), tasks: [intro, task('a')] } }));
    store.dispatch(fetchYearsSucceeded({ years: [year(), year({ id: 'y2' })] }));
    const { open, push } = openWith();
    await open('y1');
    expect(requests.map((r) => r.path)).toEqual(['v2/years/y1?debug=false']);
    expect(push.mock.calls).toEqual([['/jahr/2024/abschnitt/intro']]);
  });

  it('opens a delivered year at once (on its overview while the dashboard is not built) and reloads it meanwhile', async () => {
    const requests = fakeBackEnd(() => new Promise(() => undefined));
    // A year of its own: its reload never ends, and must not be shared with another test's call.
    const sent = year({ id: 'sent', submission: { id: 's', date: '', refund: 0 } });
    store.dispatch(fetchYearsSucceeded({ years: [sent, year({ id: 'y2' })] }));
    const { open, push } = openWith();
    await open('sent');
    expect(push.mock.calls).toEqual([['/jahr/2024']]);
    await vi.waitFor(() => expect(requests.map((r) => r.path)).toEqual(['v2/years/sent?debug=false']));
  });

  it('does nothing for a year without record', async () => {
    const { open, push } = openWith();
    await open('unknown');
    expect(push).not.toHaveBeenCalled();
  });
});

describe('the page a legacy year opens on', () => {
  const status = (fields: Partial<BotStatus>) => ({ id: 'b1', status: 'editing', ...fields }) as BotStatus;
  const delivered = status({ status: 'sent' });

  // prettier-ignore
  it.each([
    ['a new year', status({ status: 'open' }), 'year'],
    ['a year being answered', status({ status: 'editing' }), 'year'],
    ['a finished year waiting to be sent', status({ status: 'pendingSubmission' }), 'dashboard'],
    ['a sent year', status({ status: 'sent' }), 'dashboard'],
    ['a closed year', status({ status: 'closed' }), 'dashboard'],
    ['a delivered year changed again', status({ status: 'editing', lastDelivered: delivered }), 'dashboard'],
    ['a bot without status', undefined, 'year'],
  ] as const)('%s: %s', (_, botStatus, page) => {
    expect(legacyYearPage(botStatus)).toBe(page);
  });
});

describe('opening a legacy year', () => {
  const bot = (id: string, fields: Partial<Bot> = {}): Bot =>
    ({
      id,
      name: id,
      title: id,
      scope: 'production',
      year: 2019,
      languages: [],
      version: 1,
      botStatus: { id, status: 'editing' },
      ...fields,
    }) as Bot;
  const legacyYear = year({ id: 'b19', year: 2019, legacy: true });

  it.each([
    ['a production year by its number', legacyYear, [bot('b19')], '/steuerjahr/2019'],
    ['a test year by its id', { ...legacyYear, scope: 'test' }, [bot('b19', { scope: 'test' })], '/steuerjahr/b19'],
    // The dashboard is not built yet: a sent year opens its chat until then.
    [
      'a sent year',
      legacyYear,
      [bot('b19', { botStatus: { id: 'b19', status: 'sent' } as BotStatus })],
      '/steuerjahr/2019',
    ],
  ])('%s, loading the bots it does not know yet', async (_, record, bots, route) => {
    const requests = fakeBackEnd(() => json(200, { bots, activeBotId: 'b19' }));
    store.dispatch(fetchYearsSucceeded({ years: [record, year({ id: 'y2' })] }));
    const { open, push } = openWith(useYearNavigator);
    await open('b19');
    expect(push.mock.calls).toEqual([[route]]);
    expect(requests.map((r) => r.path.split('?')[0])).toEqual(['bots']);
    await open('b19');
    expect(requests).toHaveLength(1);
  });

  it('does nothing for a bot the back end does not know either, after asking once', async () => {
    const requests = fakeBackEnd(() => json(200, { bots: [bot('other')], activeBotId: 'other' }));
    store.dispatch(fetchYearsSucceeded({ years: [legacyYear, year({ id: 'y2' })] }));
    const { open, push } = openWith(useYearNavigator);
    await open('b19');
    expect(push).not.toHaveBeenCalled();
    expect(requests).toHaveLength(1);
  });
});
