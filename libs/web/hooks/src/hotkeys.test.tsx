// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { HotkeyScopesProvider, useHotkey, useHotkeyScopes, type HotkeyScope } from './hotkeys';

afterEach(cleanup);

let scopes: ReturnType<typeof useHotkeyScopes> | undefined;
function Shortcut({ scope, onKey }: { scope: HotkeyScope; onKey: () => void }) {
  scopes = useHotkeyScopes();
  useHotkey('mod+k', onKey, scope);
  return null;
}

describe('hot-key scopes', () => {
  it('fires a shortcut only while its scope is active', () => {
    const chat = vi.fn();
    const transition = vi.fn();
    render(
      <HotkeyScopesProvider initiallyActive={['chat', 'support']}>
        <Shortcut scope="chat" onKey={chat} />
        <Shortcut scope="task-transition" onKey={transition} />
      </HotkeyScopesProvider>,
    );
    fireEvent.keyDown(window, { key: 'k', ctrlKey: true });
    fireEvent.keyDown(window, { key: 'k' });
    expect([chat.mock.calls.length, transition.mock.calls.length]).toEqual([1, 0]);

    act(() => {
      scopes?.disableScope('chat');
      scopes?.enableScope('task-transition');
    });
    fireEvent.keyDown(window, { key: 'K', metaKey: true });
    expect([chat.mock.calls.length, transition.mock.calls.length]).toEqual([1, 1]);
  });
});
