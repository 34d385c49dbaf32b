// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Provider } from 'react-redux';
import { AnimationSettingsProvider } from '@quorvanta/design-system';
import { createSendError, PREVIEW_MS } from '@quorvanta/feature/chat';
import { installClient } from '@quorvanta/api/testing/fakeBackEnd';
import { createRootStore } from '@quorvanta/feature/store';
import {
  DEFAULT_STICKER_CONFIG,
  fetchYearSucceeded,
  sendMessageFailedV2,
  updateTaskContextAction,
  type Year,
} from '@quorvanta/feature/years';
import { events, setLocale, setStore } from '@quorvanta/util';
import { ChatPills } from './ChatPills';

let store: ReturnType<typeof createRootStore>;

const year = (fields: Partial<Year>): Year => ({
  id: 'y1',
  year: 2024,
  title: '2024',
  status: 'editing',
  scope: 'production',
  refund: 0,
  tasks: [
    {
      id: 'work',
      title: 'Arbeit',
      description: '',
      status: 'editing',
      priority: 'required',
      stickerConfig: DEFAULT_STICKER_CONFIG,
    },
  ],
  ...fields,
});

const show = () =>
  render(
    <Provider store={store}>
      <AnimationSettingsProvider value={{ factor: 1, enabled: false }}>
        <ChatPills yearId="y1" taskId="work" />
      </AnimationSettingsProvider>
    </Provider>,
  );

const pill = (name: string) => document.querySelector<HTMLElement>(`.qv-pill[data-pill="${name}"]`);

/** Lets the pills' moves and timers run for `ms`. */
const pass = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));

beforeEach(async () => {
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  store = createRootStore();
  setStore(store);
  await setLocale('de');
  store.dispatch(fetchYearSucceeded({ year: year({ refund: 100 }) }));
  store.dispatch(updateTaskContextAction({ yearId: 'y1', taskId: 'work' }));
  vi.useFakeTimers();
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('the pills over a task', () => {
  it('previews a grown refund with its new amount and closes the preview after two seconds', async () => {
    show();
    expect(pill('refund')?.dataset.state).toBe('active');
    act(() => void store.dispatch(fetchYearSucceeded({ year: year({ refund: 350 }) })));
    await pass(0);
    await pass(0);
    expect(pill('refund')?.dataset.state).toBe('preview');
    expect(pill('refund')?.textContent).toMatch(/350/);
    await pass(PREVIEW_MS - 50);
    expect(pill('refund')?.dataset.state).toBe('preview');
    await pass(100);
    expect(pill('refund')?.dataset.state).toBe('active');
  });

  it('puts a failed send first, and its card retries the send', async () => {
    const retry = vi.fn(async () => undefined);
    const error = { ...createSendError('q1', async () => undefined), retry };
    show();
    act(() => void store.dispatch(sendMessageFailedV2({ yearId: 'y1', taskId: 'work', error })));
    await pass(0);
    await pass(0);
    const row = [...document.querySelectorAll<HTMLElement>('.qv-pill')].map((element) => element.dataset.pill);
    expect(row[0]).toBe('network');
    expect(pill('refund')?.dataset.state).toBe('idle');
    fireEvent.click(pill('network')!);
    await pass(0);
    await pass(0);
    expect(pill('network')?.getAttribute('aria-expanded')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: 'Erneut versuchen' }));
    expect(retry).toHaveBeenCalledTimes(1);
  });

  it('opens the mandatory reason as Markdown and closes it again', async () => {
    store.dispatch(
      fetchYearSucceeded({ year: year({ refund: 0, metadata: { mandatoryReason: 'Wegen **Lohnersatz**' } }) }),
    );
    // The Markdown renderer loads on first use.
    vi.useRealTimers();
    show();
    fireEvent.click(pill('mandatory')!);
    expect((await screen.findByText('Lohnersatz')).tagName).toBe('STRONG');
    fireEvent.click(screen.getByRole('button', { name: 'Schließen' }));
    await waitFor(() => expect(pill('mandatory')?.dataset.state).toBe('active'));
    expect(screen.queryByText('Lohnersatz')).toBeNull();
  });

  it('cancels the edit from the edit card the way the edit bar does: asking first', async () => {
    const alerts: unknown[] = [];
    const stop = events.on('alert.open', (alert) => void alerts.push(alert));
    store.dispatch(fetchYearSucceeded({ year: year({ tasks: [{ ...year({}).tasks![0], inEditMode: true }] }) }));
    show();
    fireEvent.click(pill('edit')!);
    await pass(0);
    fireEvent.click(screen.getByRole('button', { name: 'Abbrechen' }));
    expect(alerts).toHaveLength(1);
    stop();
  });
});
