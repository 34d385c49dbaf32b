// @vitest-environment jsdom
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import type { ChatRenderItem } from '@quorvanta/feature/chat';
import { setLocale } from '@quorvanta/util';
import { MessageList, type HistoryLoader } from './MessageList';

const loader = (id: 'start' | 'end'): ChatRenderItem => ({ type: 'ChatLoader', id, height: 50, offset: 0 });

beforeAll(() => setLocale('de'));
afterEach(cleanup);

describe('the history loaders of a legacy chat', () => {
  it.each<[string, Partial<HistoryLoader>, 'older' | 'newer' | undefined]>([
    ['both loading: spinners only', { loading: true }, undefined],
    ['older ones failed: the button above loads older ones', { failed: true }, 'older'],
    ['newer ones failed: the button below loads newer ones', { newerFailed: true }, 'newer'],
  ])('%s', (_, state, retried) => {
    const history: HistoryLoader = { loading: false, failed: false, loadOlder: vi.fn(), loadNewer: vi.fn(), ...state };
    render(<MessageList items={[loader('start'), loader('end')]} history={history} />);
    const buttons = screen.queryAllByRole('button', { name: 'Mehr laden' });
    expect(buttons).toHaveLength(retried ? 1 : 0);
    const spinners = screen.queryAllByRole('status').map((element) => element.getAttribute('aria-label'));
    expect(spinners.filter((label) => label?.endsWith('werden geladen'))).toEqual(
      [
        retried !== 'older' && 'Ältere Nachrichten werden geladen',
        retried !== 'newer' && 'Neuere Nachrichten werden geladen',
      ].filter(Boolean),
    );
    if (!retried) return;
    fireEvent.click(buttons[0]);
    expect(history.loadOlder).toHaveBeenCalledTimes(retried === 'older' ? 1 : 0);
    expect(history.loadNewer).toHaveBeenCalledTimes(retried === 'newer' ? 1 : 0);
  });
});
