// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import type { ReactNode } from 'react';
import { act, renderHook } from '@testing-library/react';
import { setStore } from '@quorvanta/util';
import { createRootStore } from '@quorvanta/feature/store';
import { NavigationProvider, type Navigation } from './navigation';
import { chatRouteParameter, useChatNavigator } from './useChatNavigator';

describe('chat navigator', () => {
  it.each([
    { bot: { id: 'b1', year: 2023 }, debug: false, expected: '2023' },
    { bot: { id: 'b1', year: null }, debug: false, expected: 'b1' },
    { bot: { id: 'b1' }, debug: false, expected: 'b1' },
    { bot: { id: 'b1', year: 2023 }, debug: true, expected: 'b1' },
  ])('names $bot with debug $debug as $expected', ({ bot, debug, expected }) => {
    expect(chatRouteParameter(bot, debug)).toBe(expected);
  });

  it('pushes the chat and the dashboard route of the year', () => {
    setStore(createRootStore());
    const push = vi.fn();
    const navigation: Navigation = { pathname: '/', search: '', pattern: '/', params: {}, push, replace: vi.fn() };
    const wrapper = ({ children }: { children: ReactNode }) => (
      <NavigationProvider value={navigation}>{children}</NavigationProvider>
    );
    const { result } = renderHook(() => useChatNavigator(), { wrapper });
    act(() => result.current.openChat({ id: 'b1', year: 2022 }));
    act(() => result.current.openDashboard({ id: 'b1', year: 2022 }));
    expect(push.mock.calls).toEqual([['/steuerjahr/2022'], ['/steuerjahr/2022/dashboard']]);
  });
});
