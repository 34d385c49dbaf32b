// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { HotkeyScopesProvider } from '@quorvanta/web-hooks';
import { setLocale, setStore } from '@quorvanta/util';
import { installClient } from '@quorvanta/api/testing/fakeBackEnd';
import { createRootStore } from '@quorvanta/feature/store';
import type { MessageOfTask } from '@quorvanta/feature/chat';
import {
  DEFAULT_STICKER_CONFIG,
  fetchMessagesSucceededV2,
  fetchYearSucceeded,
  type ChangeBotTarget,
  type TaskOfYear,
  type Year,
} from '@quorvanta/feature/years';
import {
  INTRO_PROGRESS_DELAY_MS,
  INTRO_PROGRESS_MS,
  IntroTransitionContent,
  useIntroAutoPress,
} from './IntroTransition';
import { transitionKind, useTransitionTarget } from './TaskTransition';

const task = (id: string, fields: Partial<TaskOfYear> = {}): TaskOfYear => ({
  id,
  title: id,
  description: '',
  status: 'open',
  priority: 'required',
  stickerConfig: DEFAULT_STICKER_CONFIG,
  ...fields,
});
const year = (id: string, tasks?: TaskOfYear[]): Year => ({
  id,
  year: 2024,
  title: id,
  status: 'editing',
  scope: 'production',
  refund: 0,
  tasks,
});
const message = (id: string, fields: Partial<MessageOfTask> = {}): MessageOfTask => ({
  id,
  role: 'bot',
  timestamp: '',
  message: { type: 'text', text: id },
  ...fields,
});
const changeBot = (id: string, payload: Record<string, unknown>) =>
  message(id, { request: { type: 'action', actions: [{ type: 'client-change-bot', payload }] } });

let store: ReturnType<typeof createRootStore>;
beforeEach(async () => {
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  store = createRootStore();
  setStore(store);
  await setLocale('de');
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});
const after = (ms: number) => act(() => vi.advanceTimersByTime(ms));

describe('which content follows a finished task', () => {
  it.each([
    {
      messages: [message('end', { message: { type: 'finalTask', text: '' } })],
      kind: 'task',
      case: 'a closing message',
    },
    {
      messages: [message('r', { request: { type: 'action', actions: [{ type: 'client-register' }] } })],
      kind: 'task',
      case: 'a registration alone',
    },
    { messages: [message('q'), changeBot('c', { yearId: 'y2' })], kind: 'intro', case: 'a move to another year' },
  ] as const)('$case: the $kind transition', ({ messages, kind }) => {
    expect(transitionKind(messages)).toBe(kind);
  });
});

describe('the transition target', () => {
  const loadIntroYear = (...messages: MessageOfTask[]) => {
    store.dispatch(fetchYearSucceeded({ year: year('y1', [task('intro', { intro: true }), task('personal')]) }));
    store.dispatch(
      fetchMessagesSucceededV2({
        yearId: 'y1',
        taskId: 'intro',
        response: { messages, refund: 0, progress: 1, metadata: { nextTaskId: 'personal' } },
      }),
    );
  };
  const target = () => renderHook(() => useTransitionTarget('y1', 'intro'));

  it('is the next task when the messages stay in the year', () => {
    loadIntroYear(message('done'));
    expect(target().result.current).toMatchObject({ yearId: 'y1', task: { id: 'personal' } });
  });

  it('waits for the named year and then is its intro task, coming from the finished one', () => {
    loadIntroYear(changeBot('c1', { yearId: 'y0' }), changeBot('c2', { yearId: 'y2' }));
    const { result } = target();
    // Not the next task of the old year while the new one loads: the latest action wins.
    expect(result.current).toBeUndefined();
    act(() => {
      store.dispatch(fetchYearSucceeded({ year: year('y2', [task('welcome', { intro: true }), task('work')]) }));
    });
    expect(result.current).toMatchObject({ yearId: 'y2', task: { id: 'welcome' }, comingFrom: 'intro' });
  });

  it.each([
    ['a legacy year', { yearId: 'y2019', legacy: true }],
    ['a bot without a year', { botId: 'b1' }],
  ])('is none for %s (the button opens its chat)', (_, payload) => {
    loadIntroYear(changeBot('c', payload));
    expect(target().result.current).toBeUndefined();
  });
});

describe('the intro button presses itself', () => {
  it('after the delay and the progress, not earlier', () => {
    vi.useFakeTimers();
    const onPress = vi.fn();
    const { result } = renderHook(() => useIntroAutoPress(false, onPress));
    after(INTRO_PROGRESS_DELAY_MS - 1);
    expect(result.current.progressing).toBe(false);
    after(1);
    expect(result.current.progressing).toBe(true);
    after(INTRO_PROGRESS_MS - 1);
    expect(onPress).not.toHaveBeenCalled();
    after(1);
    expect(onPress).toHaveBeenCalledTimes(1);
    after(10_000);
    expect(onPress).toHaveBeenCalledTimes(1);
  });

  it('only once the next year has loaded', () => {
    vi.useFakeTimers();
    const onPress = vi.fn();
    const { rerender } = renderHook(({ loading }) => useIntroAutoPress(loading, onPress), {
      initialProps: { loading: true },
    });
    after(INTRO_PROGRESS_DELAY_MS);
    after(INTRO_PROGRESS_MS + 3000);
    expect(onPress).not.toHaveBeenCalled();
    rerender({ loading: false });
    expect(onPress).toHaveBeenCalledTimes(1);
  });

  it('not again after the user pressed it', () => {
    vi.useFakeTimers();
    const onPress = vi.fn();
    const { result } = renderHook(() => useIntroAutoPress(false, onPress));
    after(INTRO_PROGRESS_DELAY_MS + 100);
    act(() => result.current.press());
    after(INTRO_PROGRESS_MS);
    expect(onPress).toHaveBeenCalledTimes(1);
  });
});

describe('the intro transition', () => {
  const show = (target: ChangeBotTarget) => {
    const onNext = vi.fn();
    const onLegacyYear = vi.fn();
    render(
      <HotkeyScopesProvider initiallyActive={['task-transition']}>
        <IntroTransitionContent
          target={target}
          waitingForNext={false}
          entering={false}
          onNext={onNext}
          onLegacyYear={onLegacyYear}
        />
      </HotkeyScopesProvider>,
    );
    return { onNext, onLegacyYear };
  };

  it('names the next intro task and goes on by itself after six seconds', () => {
    vi.useFakeTimers();
    store.dispatch(fetchYearSucceeded({ year: year('y2', [task('Los geht’s', { intro: true })]) }));
    const { onNext, onLegacyYear } = show({ yearId: 'y2', legacy: false });
    expect(screen.getByText('Erfolgreich registriert!')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Weiter mit Los geht’s' })).toBeTruthy();
    after(INTRO_PROGRESS_DELAY_MS);
    after(INTRO_PROGRESS_MS);
    expect(onNext).toHaveBeenCalledTimes(1);
    expect(onLegacyYear).not.toHaveBeenCalled();
  });

  it('shows a spinner while the next year loads', () => {
    store.dispatch(fetchYearSucceeded({ year: year('y2') }));
    show({ yearId: 'y2', legacy: false });
    const button = screen.getByText('Mit Steuerjahr starten').closest('button');
    expect(button?.getAttribute('aria-busy')).toBe('true');
  });

  it('opens the chat of a legacy year', () => {
    vi.useFakeTimers();
    const { onNext, onLegacyYear } = show({ yearId: 'y2019', legacy: true });
    after(INTRO_PROGRESS_DELAY_MS);
    after(INTRO_PROGRESS_MS);
    expect(onLegacyYear).toHaveBeenCalledWith('y2019');
    expect(onNext).not.toHaveBeenCalled();
  });

  it.each([
    ['mod+0', { key: '0', ctrlKey: true }],
    ['Enter', { key: 'Enter' }],
  ])('goes on with %s before the countdown ends', (_, key) => {
    store.dispatch(fetchYearSucceeded({ year: year('y2', [task('intro', { intro: true })]) }));
    const { onNext } = show({ yearId: 'y2', legacy: false });
    fireEvent.keyDown(document.body, key);
    expect(onNext).toHaveBeenCalledTimes(1);
  });
});
