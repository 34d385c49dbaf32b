// Middlewares of the core: the asynchronous-action runner and the event-bus bridge.
import type { Middleware } from 'redux';
import { events } from '../events/coreEvents';
import { getLoggingProvider } from '../logging/logging';

/** Runs a dispatched function as an asynchronous action of (dispatch, getState) and yields its result. */
export const asyncActionRunner: Middleware = (api) => (next) => (action) =>
  typeof action === 'function' ? action(api.dispatch, api.getState) : next(action);

const logFailure = (error: unknown) => getLoggingProvider().logException(error, { type: 'error' });

/** After an action has been reduced: "executeAction" with the action, then "executeAction:<type>" with its payload. */
export const eventBusMiddleware: Middleware = () => (next) => (action) => {
  const result = next(action);
  const { type, payload } = action as { type: string; payload?: unknown };
  events.emit('executeAction', action as { type: string }).catch(logFailure);
  events.emit(`executeAction:${type}`, payload).catch(logFailure);
  return result;
};
