// Client actions: instructions the back end puts into chat messages ("client-end", "client-register", …).
// After a message list has been reduced, the actions of its new "action" messages run one after another.
// Features register the handlers for their own actions.
import type { Middleware, MiddlewareAPI } from 'redux';
import { events } from '../events/coreEvents';
import { getLoggingProvider } from '../logging/logging';
import { SerialQueue } from './serialQueue';

export interface ClientAction {
  type: string;
  payload: Record<string, unknown>;
}

export type ClientActionHandler = (payload: Record<string, unknown>, store: MiddlewareAPI) => unknown;

/** Edit markers of messages replayed from history: their actions ran when they were first shown. */
const EDIT_STATE_OLD = 1;
const EDIT_STATE_LAST = 4;

export const CLIENT_ACTION_TRIGGERS = {
  addMessages: 'QV/ADD_MESSAGES',
  messageShow: 'QV/MESSAGE_SHOW',
  fetchMessagesSucceeded: 'QV/FETCH_MESSAGES_SUCCEEDED',
} as const;

interface MessageLike {
  editState?: number;
  request?: { type?: string; actions?: { type?: string; payload?: Record<string, unknown> }[] };
}

/** The client actions an action carries, in message order. */
export function clientActionsOf(action: { type: string; payload?: unknown }): ClientAction[] {
  const payload = (action.payload ?? {}) as { messages?: unknown; initial?: unknown };
  const triggers =
    action.type === CLIENT_ACTION_TRIGGERS.addMessages ||
    action.type === CLIENT_ACTION_TRIGGERS.messageShow ||
    (action.type === CLIENT_ACTION_TRIGGERS.fetchMessagesSucceeded && Boolean(payload.initial));
  if (!triggers || !Array.isArray(payload.messages)) return [];
  return (payload.messages as MessageLike[])
    .filter(
      (message) =>
        message?.request?.type === 'action' &&
        message.editState !== EDIT_STATE_OLD &&
        message.editState !== EDIT_STATE_LAST,
    )
    .flatMap((message) => message.request?.actions ?? [])
    .filter((entry): entry is { type: string; payload?: Record<string, unknown> } => typeof entry?.type === 'string')
    .map((entry) => ({ type: entry.type, payload: entry.payload ?? {} }));
}

const CHAT_END_DELAY_MS = 1000;

/** Handlers that need nothing but the event bus. */
const coreHandlers: Record<string, ClientActionHandler> = {
  'client-end': async () => {
    await events.emit('chatDone');
    setTimeout(() => void events.emit('chat.showEnd', {}).catch(() => undefined), CHAT_END_DELAY_MS);
  },
  'client-push-permission': () => events.emit('requestPushPermission'),
  'client-survey': (payload) => events.emit('survey', { triggerId: 'chatAction', surveyId: payload.surveyId }),
};

const handlers = new Map<string, ClientActionHandler>(Object.entries(coreHandlers));

/** Adds handlers to the table (a later registration of a name wins); returns a function that removes them. */
export function registerClientActionHandlers(table: Record<string, ClientActionHandler>): () => void {
  for (const [name, handler] of Object.entries(table)) handlers.set(name, handler);
  return () => {
    for (const [name, handler] of Object.entries(table)) if (handlers.get(name) === handler) handlers.delete(name);
  };
}

const queue = new SerialQueue();

async function runClientAction({ type, payload }: ClientAction, store: MiddlewareAPI): Promise<void> {
  const handler = handlers.get(type);
  if (!handler) {
    getLoggingProvider().logMessage(`Unknown client action skipped: ${type}`, { type: 'warning' });
    return;
  }
  try {
    await handler(payload, store);
  } catch (error) {
    getLoggingProvider().logException(error, { type: 'error', data: { clientAction: type } });
  }
}

/** Resolves when every client action dispatched so far has finished. */
export function clientActionsSettled(): Promise<void> {
  return queue.addAndRun(() => undefined);
}

export const clientActionMiddleware: Middleware = (store) => (next) => (action) => {
  const result = next(action);
  const actions = clientActionsOf(action as { type: string; payload?: unknown });
  for (const clientAction of actions) void queue.addAndRun(() => runClientAction(clientAction, store));
  return result;
};
