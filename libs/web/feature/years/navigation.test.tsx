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
import { NavigationProvider, type Navigation } from '@quorvanta/web-hooks';
import { useYearNavigation } from './navigation';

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

function openWith() {
  const push = vi.fn();
  const navigation: Navigation = { pathname: '/', search: '', pattern: '/', params: {}, push, replace: vi.fn() };
  const wrapper = ({ children }: { children: ReactNode }) => (
    <NavigationProvider value={navigation}>{children}</NavigationProvider>
  );
  const { result } = renderHook(() => useYearNavigation(), { wrapper });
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
