// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render } from '@testing-library/react';
import { setStore } from '@quorvanta/util';
import { fakeBackEnd, installClient, json } from '@quorvanta/api/testing/fakeBackEnd';
import { createRootStore } from '@quorvanta/feature/store';
import { fetchYearsSucceeded, type Year } from '@quorvanta/feature/years';
import { NavigationProvider, type Navigation } from '@quorvanta/web-hooks';
import { TaskContextFollower } from './TaskContextFollower';
import { YearRedirectScreen, LegacyChatScreen } from './YearScreens';

const year = (id: string, fields: Partial<Year>): Year => ({
  id,
  year: 2023,
  title: id,
  status: 'editing',
  scope: 'production',
  refund: 0,
  ...fields,
});

let store: ReturnType<typeof createRootStore>;
beforeEach(() => {
  store = createRootStore();
  setStore(store);
});
afterEach(cleanup);

function at(pattern: string, params: Record<string, string>) {
  const navigation: Navigation = { pathname: '', search: '', pattern, params, push: vi.fn(), replace: vi.fn() };
  return navigation;
}

function mount(element: React.ReactElement, navigation: Navigation) {
  return render(<NavigationProvider value={navigation}>{element}</NavigationProvider>);
}

describe('task context', () => {
  it('follows the route, maps a year number once the years arrive, and empties outside year routes', () => {
    const view = mount(
      <TaskContextFollower />,
      at('/jahr/[yearId]/abschnitt/[taskId]', { yearId: '2023', taskId: 't1' }),
    );
    expect(store.getState().years.context).toEqual({ yearId: '2023', taskId: 't1' });

    act(
      () => void store.dispatch(fetchYearsSucceeded({ years: [year('legacy', { legacy: true }), year('modern', {})] })),
    );
    expect(store.getState().years.context).toEqual({ yearId: 'modern', taskId: 't1' });

    view.rerender(
      <NavigationProvider value={at('/jahr/[yearId]', { yearId: '2023' })}>
        <TaskContextFollower />
      </NavigationProvider>,
    );
    expect(store.getState().years.context).toEqual({ yearId: 'modern' });

    view.rerender(
      <NavigationProvider value={at('/steuerjahr/[id]', { id: '2023' })}>
        <TaskContextFollower />
      </NavigationProvider>,
    );
    expect(store.getState().years.context).toEqual({});
  });
});

describe('redirect to a year', () => {
  it('goes home for a year that is not loaded', () => {
    store.dispatch(fetchYearsSucceeded({ years: [year('a', {}), year('b', { year: 2024 })] }));
    const navigation = at('/weiterleitung/jahr/[id]', { id: '1999' });
    mount(<YearRedirectScreen />, navigation);
    expect(navigation.replace).toHaveBeenCalledWith('/');
  });

  it.each([
    ['in progress: its chat', 'editing', '/steuerjahr/2023'],
    // The dashboard after sending is not built yet: a delivered year opens its chat until then.
    ['delivered: its chat', 'sent', '/steuerjahr/2023'],
  ])('opens a legacy year %s', async (_, status, route) => {
    await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
    const bot = { id: 'old', scope: 'production', year: 2023, botStatus: { id: 'old', status } };
    fakeBackEnd(() => json(200, { bots: [bot], activeBotId: 'old' }));
    store.dispatch(fetchYearsSucceeded({ years: [year('old', { legacy: true }), year('b', { year: 2024 })] }));
    const navigation = at('/weiterleitung/jahr/[id]', { id: 'old' });
    mount(<YearRedirectScreen />, navigation);
    await vi.waitFor(() => expect(navigation.push).toHaveBeenCalledWith(route));
    expect(navigation.replace).not.toHaveBeenCalled();
  });
});

describe('legacy route guard', () => {
  it('moves a task-based year to its task-based route', () => {
    store.dispatch(fetchYearsSucceeded({ years: [year('modern', {}), year('b', { year: 2024 })] }));
    const navigation = at('/steuerjahr/[id]', { id: '2023' });
    mount(<LegacyChatScreen />, navigation);
    expect(navigation.replace).toHaveBeenCalledWith('/jahr/2023');
  });
});
