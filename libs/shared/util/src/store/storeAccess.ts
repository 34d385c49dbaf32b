// The one application store, reachable without a context object.
import type { Store, UnknownAction } from 'redux';
import type { AppDispatch } from './actions';

export type AppStore<S = unknown> = Omit<Store<S, UnknownAction>, 'dispatch'> & { dispatch: AppDispatch<S> };

let store: AppStore | undefined;
let createDefaultStore: (() => AppStore) | undefined;

export function setStore(value: AppStore<never> | AppStore): void {
  store = value as AppStore;
}

/** The store module registers how a store is made when the application has not set one (libraries, tests). */
export function setDefaultStoreFactory(factory: () => AppStore<never> | AppStore): void {
  createDefaultStore = factory as () => AppStore;
}

export function getStore<S = unknown>(): AppStore<S> {
  if (!store) {
    if (!createDefaultStore) throw new Error('Use setStore to install the application store');
    store = createDefaultStore();
  }
  return store as unknown as AppStore<S>;
}

export function getState<S = unknown>(): S {
  return getStore<S>().getState();
}

export const dispatch: AppDispatch = ((action: never) => getStore().dispatch(action)) as AppDispatch;
