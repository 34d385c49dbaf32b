// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { installClient } from '@quorvanta/api/testing/fakeBackEnd';
import { emptyMeta, isMessageAnimationPaused, type MessageOfTask } from '@quorvanta/feature/chat';
import { createRootStore } from '@quorvanta/feature/store';
import {
  DEFAULT_STICKER_CONFIG,
  fetchYearSucceeded,
  updateTaskContextAction,
  type TaskOfYear,
  type YearStatus,
} from '@quorvanta/feature/years';
import { chatMessage, chatStore } from '@quorvanta/sdk/testing/scriptedChat';
import { setLocale, setStore } from '@quorvanta/util';
import { HotkeyScopesProvider, NavigationProvider } from '@quorvanta/web-hooks';
import { SECTION_NEXT_MS, SectionEndCard, TaskEndCard } from './EndCards';

const section = chatMessage(5, {
  message: { type: 'section', title: 'Arbeit', text: 'Geschafft', sectionNext: 'Weiter' },
});
const card = (isLast: boolean) => (
  <HotkeyScopesProvider initiallyActive={['chat']}>
    <SectionEndCard message={section} meta={{ ...emptyMeta(), isLast }} />
  </HotkeyScopesProvider>
);

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('the end of a section', () => {
  it('holds new messages back until it continues by itself after four seconds', async () => {
    await chatStore();
    await setLocale('de');
    vi.useFakeTimers();
    render(card(true));
    expect(isMessageAnimationPaused()).toBe(true);
    act(() => void vi.advanceTimersByTime(SECTION_NEXT_MS - 1));
    expect(isMessageAnimationPaused()).toBe(true);
    act(() => void vi.advanceTimersByTime(1));
    expect(isMessageAnimationPaused()).toBe(false);
    expect(screen.queryByRole('button', { name: 'Weiter' })).toBeNull();
  });

  it('continues on Enter, and an older section end holds nothing', async () => {
    await chatStore();
    await setLocale('de');
    const { unmount } = render(card(true));
    expect(isMessageAnimationPaused()).toBe(true);
    fireEvent.keyDown(window, { key: 'Enter' });
    expect(isMessageAnimationPaused()).toBe(false);
    unmount();
    render(card(false));
    expect(isMessageAnimationPaused()).toBe(false);
    expect(screen.queryByRole('button', { name: 'Weiter' })).toBeNull();
  });
});

describe('the end of a task', () => {
  const task = (fields: Partial<TaskOfYear>): TaskOfYear => ({
    id: 'work',
    title: 'Arbeit',
    description: '',
    status: 'done',
    priority: 'required',
    stickerConfig: DEFAULT_STICKER_CONFIG,
    ...fields,
  });
  const end = (added?: number): MessageOfTask => ({
    id: 'end',
    timestamp: '2025-03-01T10:00:00Z',
    role: 'bot',
    nodeId: 'done',
    message: { type: 'finalTask', text: 'Geschafft' },
    clientMetadata: added === undefined ? undefined : { added },
  });

  it.each<[string, MessageOfTask, Partial<TaskOfYear>, YearStatus, boolean]>([
    ['loaded from history: what comes next for the year', end(), {}, 'editing', true],
    ['just finished: the end alone, the next step follows on return', end(Date.now()), {}, 'editing', false],
    ['finished long ago in this session', end(Date.now() - 5000), {}, 'editing', true],
    ['a read-only task: nothing to go on with from here', end(), { blockedBy: 'other' }, 'editing', false],
    ['a year the service cannot handle', end(), {}, 'unsupported', false],
  ])('%s', async (_, message, fields, status, shown) => {
    await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
    const store = createRootStore();
    setStore(store);
    await setLocale('de');
    store.dispatch(
      fetchYearSucceeded({
        year: { id: 'y1', year: 2024, title: '2024', status, scope: 'production', refund: 0, tasks: [task(fields)] },
      }),
    );
    store.dispatch(updateTaskContextAction({ yearId: 'y1', taskId: 'work' }));
    const navigation = { pathname: '/', search: '', pattern: '/', params: {}, push: vi.fn(), replace: vi.fn() };
    const { container } = render(
      <Provider store={store}>
        <NavigationProvider value={navigation}>
          <TaskEndCard message={message} content={message.message!} />
        </NavigationProvider>
      </Provider>,
    );
    expect(container.querySelector('.qv-status-card') !== null).toBe(shown);
  });
});
