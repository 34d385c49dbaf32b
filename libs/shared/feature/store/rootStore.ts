// The one application store and its middleware chain. The order is fixed here; features hand in the
// middlewares that belong to them (the application does so in apps/web-app/src/config/store.ts).
import { configureStore, type Middleware } from '@reduxjs/toolkit';
import {
  asyncActionRunner,
  clientActionMiddleware,
  eventBusMiddleware,
  setDefaultStoreFactory,
  type AppDispatch,
  type AppStore,
  type AsyncAction,
} from '@quorvanta/util';
import { rootReducer, type RootState } from './rootReducer';

export interface FeatureMiddlewares {
  /** Sign-out on environment change and on authorisation errors. */
  authentication?: Middleware;
  /** Opens the missing-connection or fatal-crash screen after a failed user fetch. */
  errorScreen?: Middleware;
  /** The chat engine's task actions. */
  taskAction?: Middleware;
  /** Edit mode of earlier answers. */
  editMode?: Middleware;
}

/** Every dispatched action passes these in this order, before and after the reducers. */
export function middlewareChain(features: FeatureMiddlewares): Middleware[] {
  const chain: (Middleware | undefined)[] = [
    features.authentication,
    clientActionMiddleware,
    features.errorScreen,
    features.taskAction,
    eventBusMiddleware,
    features.editMode,
    asyncActionRunner,
  ];
  return chain.filter((middleware): middleware is Middleware => middleware !== undefined);
}

export interface RootStoreOptions {
  middlewares?: FeatureMiddlewares;
  preloadedState?: Partial<RootState>;
}

export function createRootStore({ middlewares = {}, preloadedState }: RootStoreOptions = {}): AppStore<RootState> {
  return configureStore({
    reducer: rootReducer,
    preloadedState,
    // First the default checks and the asynchronous-action runner. Payloads carry errors and dates,
    // so the serialisability check stays off; the immutability check runs outside production.
    middleware: (defaults) => defaults({ serializableCheck: false }).concat(middlewareChain(middlewares)),
  }) as unknown as AppStore<RootState>;
}

// Libraries and tests that reach the store before the application has set one get a plain one.
setDefaultStoreFactory(() => createRootStore());

export type { RootState };
export type RootDispatch = AppDispatch<RootState>;
export type RootAsyncAction<R = void> = AsyncAction<R, RootState>;
