import { afterEach, describe, expect, it, vi } from 'vitest';
import { configureStore, Tuple } from '@reduxjs/toolkit';
import {
  clientActionMiddleware,
  clientActionsOf,
  clientActionsSettled,
  registerClientActionHandlers,
} from './clientActions';
import { events } from '../events/coreEvents';
import { consoleLoggingProvider, setLoggingProvider } from '../logging/logging';

const actionMessage = (actions: { type: string; payload?: Record<string, unknown> }[], editState?: number) => ({
  id: Math.random().toString(36),
  editState,
  request: { type: 'action', actions },
});
const textMessage = { id: 'text', request: { type: 'text' } };

describe('collecting client actions', () => {
  const messages = [
    actionMessage([{ type: 'client-a', payload: { n: 1 } }, { type: 'client-b' }]),
    textMessage,
    actionMessage([{ type: 'client-old' }], 1),
    actionMessage([{ type: 'client-new' }], 2),
    actionMessage([{ type: 'client-first' }], 3),
    actionMessage([{ type: 'client-last' }], 4),
    actionMessage([{ type: 'client-c' }]),
  ];
  const expected = ['client-a', 'client-b', 'client-new', 'client-first', 'client-c'];

  it.each([
    ['QV/ADD_MESSAGES', { messages }, expected],
    ['QV/MESSAGE_SHOW', { messages }, expected],
    ['QV/FETCH_MESSAGES_SUCCEEDED', { messages, initial: true }, expected],
    ['QV/FETCH_MESSAGES_SUCCEEDED', { messages }, []],
    ['QV/UPDATE_MESSAGES', { messages }, []],
    ['QV/MESSAGE_SHOW', {}, []],
    ['QV/MESSAGE_SHOW', undefined, []],
  ])('%s with %j runs %j', (type, payload, types) => {
    expect(clientActionsOf({ type, payload }).map((action) => action.type)).toEqual(types);
  });

  it('gives every action a payload, an empty record by default', () => {
    expect(clientActionsOf({ type: 'QV/MESSAGE_SHOW', payload: { messages } }).slice(0, 2)).toEqual([
      { type: 'client-a', payload: { n: 1 } },
      { type: 'client-b', payload: {} },
    ]);
  });
});

describe('client-action middleware', () => {
  const cleanups: (() => void)[] = [];
  afterEach(() => {
    cleanups.splice(0).forEach((cleanup) => cleanup());
    setLoggingProvider(consoleLoggingProvider);
    vi.useRealTimers();
  });

  function storeWithMessages() {
    return configureStore({
      reducer: (state: { shown: number } = { shown: 0 }, action) =>
        action.type === 'QV/MESSAGE_SHOW' ? { shown: state.shown + 1 } : state,
      middleware: () => new Tuple(clientActionMiddleware),
    });
  }

  it('runs the handlers after the reducers, one after another, skipping unknown actions with a log line', async () => {
    const logMessage = vi.fn();
    setLoggingProvider({ ...consoleLoggingProvider, logMessage });
    const store = storeWithMessages();
    const order: string[] = [];
    cleanups.push(
      registerClientActionHandlers({
        'client-slow': async (payload, api) => {
          order.push(`slow:start:shown=${(api.getState() as { shown: number }).shown}:${payload.id}`);
          await new Promise((resolve) => setTimeout(resolve, 10));
          order.push('slow:end');
        },
        'client-fast': () => void order.push('fast'),
      }),
    );
    store.dispatch({
      type: 'QV/MESSAGE_SHOW',
      payload: {
        messages: [
          actionMessage([{ type: 'client-slow', payload: { id: 7 } }, { type: 'client-unknown' }]),
          actionMessage([{ type: 'client-fast' }]),
        ],
      },
    });
    await clientActionsSettled();
    expect(order).toEqual(['slow:start:shown=1:7', 'slow:end', 'fast']);
    expect(logMessage).toHaveBeenCalledWith('Unknown client action skipped: client-unknown', { type: 'warning' });
  });

  it('logs a failing handler and still runs the next one', async () => {
    const logException = vi.fn();
    setLoggingProvider({ ...consoleLoggingProvider, logException });
    const store = storeWithMessages();
    const after = vi.fn();
    cleanups.push(
      registerClientActionHandlers({
        'client-broken': () => Promise.reject(new Error('reload failed')),
        'client-after': after,
      }),
    );
    store.dispatch({
      type: 'QV/ADD_MESSAGES',
      payload: { messages: [actionMessage([{ type: 'client-broken' }, { type: 'client-after' }])] },
    });
    await clientActionsSettled();
    expect(logException).toHaveBeenCalledWith(new Error('reload failed'), {
      type: 'error',
      data: { clientAction: 'client-broken' },
    });
    expect(after).toHaveBeenCalledTimes(1);
  });

  it('never runs the actions of replayed history, also when it is fetched again', async () => {
    const store = storeWithMessages();
    const handler = vi.fn();
    cleanups.push(registerClientActionHandlers({ 'client-once': handler }));
    const replay = {
      messages: [actionMessage([{ type: 'client-once' }], 1), actionMessage([{ type: 'client-once' }], 4)],
    };
    store.dispatch({ type: 'QV/MESSAGE_SHOW', payload: replay });
    store.dispatch({ type: 'QV/FETCH_MESSAGES_SUCCEEDED', payload: { ...replay, initial: true } });
    await clientActionsSettled();
    expect(handler).not.toHaveBeenCalled();
  });

  it.each([
    ['client-push-permission', {}, [['requestPushPermission', undefined]]],
    ['client-survey', { surveyId: 'S1' }, [['survey', { triggerId: 'chatAction', surveyId: 'S1' }]]],
  ])('%s emits its event', async (type, payload, expected) => {
    const store = storeWithMessages();
    const seen: unknown[][] = [];
    const name = expected[0][0] as 'requestPushPermission' | 'survey';
    cleanups.push(events.on(name, (event) => void seen.push([name, event])));
    store.dispatch({ type: 'QV/ADD_MESSAGES', payload: { messages: [actionMessage([{ type, payload }])] } });
    await clientActionsSettled();
    expect(seen).toEqual(expected);
  });

  it('client-end announces the end of the chat and shows it a second later', async () => {
    vi.useFakeTimers();
    const store = storeWithMessages();
    const seen: string[] = [];
    cleanups.push(events.on('chatDone', () => void seen.push('chatDone')));
    cleanups.push(events.on('chat.showEnd', (event) => void seen.push(`showEnd:${JSON.stringify(event)}`)));
    store.dispatch({ type: 'QV/ADD_MESSAGES', payload: { messages: [actionMessage([{ type: 'client-end' }])] } });
    await vi.advanceTimersByTimeAsync(999);
    expect(seen).toEqual(['chatDone']);
    await vi.advanceTimersByTimeAsync(1);
    expect(seen).toEqual(['chatDone', 'showEnd:{}']);
  });
});
