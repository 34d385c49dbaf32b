// Bound forms: action creators that dispatch on the global store, selectors that read its current state.
import type { AsyncAction } from './actions';
import { getStore } from './storeAccess';

type Dispatched<R> = R extends AsyncAction<infer Result, never> ? Promise<Result> : R;

/** `export const changeEnv = bindToState(changeEnvAction)`: dispatches and returns what dispatch returns. */
export function bindToState<A extends unknown[], R>(creator: (...args: A) => R): (...args: A) => Dispatched<R> {
  return (...args) => getStore().dispatch(creator(...args) as never) as Dispatched<R>;
}

export function bindAllToState<M extends Record<string, (...args: never[]) => unknown>>(
  creators: M,
): { [K in keyof M]: (...args: Parameters<M[K]>) => Dispatched<ReturnType<M[K]>> } {
  return Object.fromEntries(
    Object.entries(creators).map(([name, creator]) => [name, bindToState(creator as (...args: unknown[]) => unknown)]),
  ) as never;
}

/** `export const getEnv = bindSelector(selectors.getEnv)`: the selector over the current state. */
export function bindSelector<S, R, A extends unknown[]>(selector: (state: S, ...args: A) => R): (...args: A) => R {
  return (...args) => selector(getStore<S>().getState(), ...args);
}

export function bindAllSelectors<S, M extends Record<string, (state: S, ...args: never[]) => unknown>>(
  selectors: M,
): { [K in keyof M]: M[K] extends (state: S, ...args: infer A) => infer R ? (...args: A) => R : never } {
  return Object.fromEntries(
    Object.entries(selectors).map(([name, selector]) => [
      name,
      bindSelector(selector as (state: S, ...args: unknown[]) => unknown),
    ]),
  ) as never;
}
