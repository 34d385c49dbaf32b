// Screen subscriptions to the global store; they need no provider element.
import { useRef, useSyncExternalStore } from 'react';
import type { AppDispatch } from './actions';
import { getStore, type AppStore } from './storeAccess';

interface Selected<S, R> {
  state: S;
  selector: (state: S) => R;
  value: R;
}

/** Re-renders when the selected value changes (by `equal`, identity by default). */
export function useSelector<S, R>(selector: (state: S) => R, equal: (a: R, b: R) => boolean = Object.is): R {
  const store = getStore<S>();
  const last = useRef<Selected<S, R> | null>(null);
  const select = (): R => {
    const state = store.getState();
    const previous = last.current;
    if (previous && previous.state === state && previous.selector === selector) return previous.value;
    const value = selector(state);
    // Keep the previous value when it is equal, so the snapshot stays stable and nothing re-renders.
    const kept = previous && equal(previous.value, value) ? previous.value : value;
    last.current = { state, selector, value: kept };
    return kept;
  };
  return useSyncExternalStore(store.subscribe, select, select);
}

export function useDispatch<S = unknown>(): AppDispatch<S> {
  return getStore<S>().dispatch;
}

export function useStore<S = unknown>(): AppStore<S> {
  return getStore<S>();
}
