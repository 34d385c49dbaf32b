// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, render, renderHook, waitFor } from '@testing-library/react';
import { createElement } from 'react';
import { syncStorage } from './syncStorage';
import { useBooleanStorage } from './useBooleanStorage';
import { useStorage } from './useStorage';
import { createWebStorage } from './webStorage';
import { setStorage } from '../injections/storage';

afterEach(() => window.localStorage.clear());

describe('syncStorage', () => {
  it('tells subscribers in this window about writes of their key only', () => {
    const seen = vi.fn();
    const unsubscribe = syncStorage.subscribe('watched', seen);
    syncStorage.setItem('watched', 'a');
    syncStorage.setItems({ watched: 'b', other: 'x' });
    syncStorage.multiSet([['watched', 'c']]);
    syncStorage.removeItem('watched');
    unsubscribe();
    syncStorage.setItem('watched', 'd');
    expect(seen.mock.calls).toEqual([['a'], ['b'], ['c'], [null]]);
  });

  it('passes on changes another window made', () => {
    const seen = vi.fn();
    const unsubscribe = syncStorage.subscribe('watched', seen);
    window.dispatchEvent(
      new StorageEvent('storage', { key: 'watched', newValue: 'x', storageArea: window.localStorage }),
    );
    window.dispatchEvent(
      new StorageEvent('storage', { key: 'watched', newValue: 'y', storageArea: window.sessionStorage }),
    );
    unsubscribe();
    expect(seen.mock.calls).toEqual([['x']]);
  });
});

describe('useBooleanStorage', () => {
  it.each([
    ['"true"', 'true', false, true],
    ['"1"', '1', true, false],
    ['"false"', 'false', true, false],
    ['nothing', null, true, true],
  ])('reads %s with fallback %s', (_case, stored, fallback, expected) => {
    if (stored !== null) window.localStorage.setItem('client.ui.flag', stored);
    const { result } = renderHook(() => useBooleanStorage('flag', fallback));
    expect(result.current[0]).toBe(expected);
  });

  it('updates every component showing the flag and removes it when set to undefined', () => {
    function Flag({ label }: { label: string }) {
      const [value] = useBooleanStorage('shared', false);
      return createElement('span', null, `${label}:${value}`);
    }
    const view = render(
      createElement('div', null, createElement(Flag, { label: 'a' }), createElement(Flag, { label: 'b' })),
    );
    const { result } = renderHook(() => useBooleanStorage('shared', false));
    act(() => result.current[1]((current) => !current));
    expect(view.container.textContent).toBe('a:trueb:true');
    expect(window.localStorage.getItem('client.ui.shared')).toBe('true');
    act(() => result.current[1](undefined));
    expect(window.localStorage.getItem('client.ui.shared')).toBeNull();
    expect(view.container.textContent).toBe('a:falseb:false');
  });
});

describe('useStorage', () => {
  it('loads, prunes and stores time stamps under the prefix', async () => {
    setStorage(createWebStorage());
    const day = 24 * 60 * 60 * 1000;
    window.localStorage.setItem('teaser.old', String(Date.now() - 25 * 60 * 60 * 1000));
    window.localStorage.setItem('teaser.new', String(Date.now() - 1000));
    const { result } = renderHook(() => useStorage({ prefix: 'teaser.' }, day));
    await waitFor(() => expect(Object.keys(result.current[0])).toEqual(['new']));
    expect(window.localStorage.getItem('teaser.old')).toBeNull();
    await act(() => result.current[1]('added', '5'));
    expect(window.localStorage.getItem('teaser.added')).toBe('5');
    expect(result.current[0].added).toBe('5');
  });

  it('fails without a name or prefix', () => {
    expect(() => renderHook(() => useStorage({}))).toThrow('name or prefix must be set');
  });
});
