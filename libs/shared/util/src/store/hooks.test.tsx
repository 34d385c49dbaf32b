// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { act, render, renderHook, waitFor } from '@testing-library/react';
import { StrictMode, useLayoutEffect, useState } from 'react';
import { configureStore } from '@reduxjs/toolkit';
import { setStore } from './storeAccess';
import { useSelector } from './hooks';
import { useLocalState } from './useLocalState';
import { createEventFunctions, createEventRegistry } from '../events/eventBus';
import { createUseEventEffect } from '../events/useEventEffect';
import { createWebStorage } from '../storage/webStorage';
import { setStorage } from '../injections/storage';

describe('useSelector', () => {
  function installCounterStore() {
    const store = configureStore({
      reducer: (state = { count: 0, other: 0 }, action: { type: string }) =>
        action.type === 'count'
          ? { ...state, count: state.count + 1 }
          : action.type === 'other'
            ? { ...state, other: state.other + 1 }
            : state,
    });
    setStore(store as never);
    return store;
  }

  it('re-renders only when the selected value changes, without any provider element', () => {
    const store = installCounterStore();
    const renders = vi.fn();
    function Count() {
      const count = useSelector((state: { count: number }) => state.count);
      renders(count);
      return <span>{count}</span>;
    }
    const view = render(<Count />);
    act(() => void store.dispatch({ type: 'other' }));
    act(() => void store.dispatch({ type: 'count' }));
    expect(view.container.textContent).toBe('1');
    expect(renders.mock.calls).toEqual([[0], [1]]);
  });

  it('keeps an equal derived value, so a selector building new objects does not loop', () => {
    const store = installCounterStore();
    const renders = vi.fn();
    function Pair() {
      const pair = useSelector(
        (state: { count: number }) => [state.count],
        (a, b) => a[0] === b[0],
      );
      renders(pair);
      return <span>{pair[0]}</span>;
    }
    render(<Pair />);
    act(() => void store.dispatch({ type: 'other' }));
    expect(renders).toHaveBeenCalledTimes(1);
  });
  it('settles with a selector written inline that builds a new object on every call', () => {
    const store = installCounterStore();
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    function Inline() {
      const { count } = useSelector((state: { count: number }) => ({ count: state.count }));
      return <span>{count}</span>;
    }
    const view = render(<Inline />);
    act(() => void store.dispatch({ type: 'count' }));
    expect(view.container.textContent).toBe('1');
    expect(errors).not.toHaveBeenCalled();
    errors.mockRestore();
  });
});

describe('useEventEffect', () => {
  interface TestEvents {
    ping: string;
  }
  function setUp() {
    const bus = createEventFunctions<TestEvents>(createEventRegistry());
    return { bus, useTestEvent: createUseEventEffect(bus) };
  }

  it('hears events emitted before its effects run, and one registration survives strict mode', async () => {
    const { bus, useTestEvent } = setUp();
    const heard = vi.fn();
    function Listener() {
      useTestEvent('ping', heard);
      return null;
    }
    function EarlyEmitter() {
      // Layout effects of a later sibling run before the listener's passive effects.
      useLayoutEffect(() => void bus.emit('ping', 'early'), []);
      return null;
    }
    const view = render(
      <StrictMode>
        <Listener />
        <EarlyEmitter />
      </StrictMode>,
    );
    expect(heard).toHaveBeenCalledWith('early');
    heard.mockClear();
    await bus.emit('ping', 'later');
    expect(heard.mock.calls).toEqual([['later']]);
    view.unmount();
    await bus.emit('ping', 'gone');
    expect(heard.mock.calls).toEqual([['later']]);
  });

  it('subscribes again with the new handler when the dependencies change', async () => {
    const { bus, useTestEvent } = setUp();
    const heard: string[] = [];
    let setPrefix: (prefix: string) => void = () => undefined;
    function Listener() {
      const [prefix, change] = useState('a');
      setPrefix = change;
      useTestEvent('ping', (value) => void heard.push(`${prefix}:${value}`), [prefix]);
      return null;
    }
    render(<Listener />);
    await bus.emit('ping', '1');
    act(() => setPrefix('b'));
    await bus.emit('ping', '2');
    expect(heard).toEqual(['a:1', 'b:2']);
  });
});

describe('useLocalState', () => {
  it('starts with the default, loads the stored value, stores changes and removes the key for an empty text', async () => {
    setStorage(createWebStorage());
    window.localStorage.setItem('draft', 'stored text');
    const { result } = renderHook(() => useLocalState('draft', 'default'));
    expect(result.current[0]).toBe('default');
    await waitFor(() => expect(result.current[0]).toBe('stored text'));
    act(() => result.current[1]('changed'));
    await waitFor(() => expect(window.localStorage.getItem('draft')).toBe('changed'));
    act(() => result.current[1](''));
    await waitFor(() => expect(window.localStorage.getItem('draft')).toBeNull());
    expect(result.current[0]).toBe('');
  });

  it('keeps a change made before the stored value arrived', async () => {
    setStorage(createWebStorage());
    window.localStorage.setItem('early', 'stored');
    const { result } = renderHook(() => useLocalState('early', ''));
    act(() => result.current[1]('typed'));
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(result.current[0]).toBe('typed');
  });
});
