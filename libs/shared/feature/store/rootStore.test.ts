import { afterEach, describe, expect, it } from 'vitest';
import type { Middleware } from '@reduxjs/toolkit';
import {
  events,
  getConfigSafely,
  getStore,
  registerClientActionHandlers,
  clientActionsSettled,
  setConfig,
} from '@quorvanta/util';
import { createRootStore } from './rootStore';
import { UiTypes as DebugTypes, setDebugFlag } from '../ui/state/appState';

const SLICES = [
  'user',
  'chat',
  'ui',
  'shop',
  'submission',
  'deeplinking',
  'referral',
  'tasks',
  'survey',
  'calculation',
  'support',
  'years',
  'debug',
];

function recorder(name: string, log: string[]): Middleware {
  return () => (next) => (action) => {
    if (typeof action === 'function') log.push(`${name}:function`);
    else log.push(`${name}:before`);
    const result = next(action);
    log.push(`${name}:after`);
    return result;
  };
}

const cleanups: (() => void)[] = [];
afterEach(() => cleanups.splice(0).forEach((cleanup) => cleanup()));

describe('root store', () => {
  it('holds the thirteen slices', () => {
    expect(Object.keys(createRootStore().getState()).sort()).toEqual([...SLICES].sort());
  });

  it('passes every action through the middlewares in their fixed order, around the reducers', async () => {
    const log: string[] = [];
    const store = createRootStore({
      middlewares: {
        authentication: recorder('authentication', log),
        errorScreen: recorder('errorScreen', log),
        taskAction: recorder('taskAction', log),
        editMode: recorder('editMode', log),
      },
    });
    // The client-action and event-bus middlewares announce themselves through what they do.
    cleanups.push(registerClientActionHandlers({ 'client-record': () => void log.push('clientAction:handler') }));
    cleanups.push(events.on('executeAction:QV/MESSAGE_SHOW', () => void log.push('eventBus:emit')));
    store.dispatch({
      type: 'QV/MESSAGE_SHOW',
      payload: {
        messages: [{ id: 'm1', botId: 'b1', request: { type: 'action', actions: [{ type: 'client-record' }] } }],
        shownAt: 0,
      },
    });
    await clientActionsSettled();
    expect(store.getState().chat.messages.lists).toEqual([['m1']]);
    expect(log).toEqual([
      'authentication:before',
      'errorScreen:before',
      'taskAction:before',
      'editMode:before',
      'editMode:after',
      'eventBus:emit',
      'taskAction:after',
      'errorScreen:after',
      'authentication:after',
      'clientAction:handler',
    ]);
  });

  it('runs asynchronous actions before any feature middleware sees them', async () => {
    const log: string[] = [];
    const store = createRootStore({ middlewares: { authentication: recorder('authentication', log) } });
    const result = await store.dispatch(async (dispatch) => {
      dispatch(setDebugFlag({ value: true }));
      return 'ran';
    });
    expect(result).toBe('ran');
    expect(log).toEqual(['authentication:before', 'authentication:after']);
  });

  it('emits the reduced action and its payload on the bus', async () => {
    const store = createRootStore();
    const seen: unknown[] = [];
    cleanups.push(
      events.on(
        'executeAction',
        (action) => void seen.push(['action', action.type, (store.getState() as { ui: { debug: boolean } }).ui.debug]),
      ),
    );
    cleanups.push(
      events.on(`executeAction:${DebugTypes.TRIGGER_DEBUG}`, (payload) => void seen.push(['typed', payload])),
    );
    store.dispatch(setDebugFlag({ value: true }));
    expect(seen).toEqual([
      ['action', 'QV/TRIGGER_DEBUG', true],
      ['typed', { value: true }],
    ]);
  });

  it('switches debug mode in the ui slice and in the request configuration', () => {
    setConfig({ apiUrl: 'http://127.0.0.1:1', oauthClientId: 'client', debug: false, paymentProviders: [] });
    const store = createRootStore();
    store.dispatch(setDebugFlag({ value: true }));
    expect(store.getState().ui.debug).toBe(true);
    expect(getConfigSafely().debug).toBe(true);
    store.dispatch(setDebugFlag({ value: false }));
    expect(getConfigSafely().debug).toBe(false);
  });

  it('leaves the state untouched for an unknown action type', () => {
    const store = createRootStore();
    const before = store.getState();
    store.dispatch({ type: 'QV/NOBODY_KNOWS_THIS' });
    expect(store.getState()).toBe(before);
  });

  it('is the default store when the application has set none', () => {
    expect(Object.keys(getStore().getState() as object)).toEqual(
      expect.arrayContaining(['user', 'chat', 'ui', 'tasks', 'calculation']),
    );
  });
});
