// One process-wide event bus. Every typed set of event functions made by `createEventFunctions`
// shares the default registry unless it is handed its own (the API library keeps a separate one).

export type EventHandler<P> = (event: P) => unknown;

/** Handler lists by name plus the names ever emitted. */
export interface EventRegistry {
  readonly handlers: Map<string, EventHandler<never>[]>;
  readonly emitted: Set<string>;
}

export function createEventRegistry(): EventRegistry {
  return { handlers: new Map(), emitted: new Set() };
}

const sharedRegistry = createEventRegistry();

/** Prefix of the notice emitted whenever a handler is registered for a name. */
export const EVENTS_ON_PREFIX = 'events.on:';

export interface EmitFirstOptions {
  /** Without a handler, wait until one registers instead of answering null. */
  wait?: boolean;
}

/** Event names mapped to their payload types. `undefined` marks an event without payload. */
export type EventMap = object;

type Key<E> = Extract<keyof E, string>;
type PayloadArgs<P> = undefined extends P ? [event?: P] : [event: P];

export interface EventFunctions<E extends EventMap> {
  emit<K extends Key<E>>(name: K, ...event: PayloadArgs<E[K]>): Promise<unknown[]>;
  on<K extends Key<E>>(names: K | readonly K[], handler: EventHandler<E[K]>): () => void;
  off<K extends Key<E>>(name: K, handler: EventHandler<E[K]>): void;
  once<K extends Key<E>>(name: K, handler: EventHandler<E[K]>): () => void;
  emitFirst<K extends Key<E>>(name: K, event: E[K], options?: EmitFirstOptions): Promise<unknown>;
  wasEmitted(name: Key<E>): boolean;
}

export function createEventFunctions<E extends EventMap>(registry: EventRegistry = sharedRegistry): EventFunctions<E> {
  const list = (name: string): EventHandler<unknown>[] => {
    let handlers = registry.handlers.get(name);
    if (!handlers) {
      handlers = [];
      registry.handlers.set(name, handlers);
    }
    return handlers as EventHandler<unknown>[];
  };

  const removeFirst = (name: string, handler: EventHandler<never>) => {
    const handlers = registry.handlers.get(name);
    const index = handlers?.indexOf(handler) ?? -1;
    if (handlers && index >= 0) handlers.splice(index, 1);
  };

  const emitByName = (name: string, event: unknown): Promise<unknown[]> => {
    registry.emitted.add(name);
    // A copy, so handlers that unsubscribe while running do not disturb the round.
    const handlers = [...list(name)];
    return Promise.all(
      handlers.map((handler) => {
        try {
          return Promise.resolve(handler(event));
        } catch (error) {
          return Promise.reject(error);
        }
      }),
    );
  };

  const on = (names: string | readonly string[], handler: EventHandler<never>) => {
    const all = typeof names === 'string' ? [names] : [...names];
    for (const name of all) {
      list(name).push(handler as EventHandler<unknown>);
      // The notice is informational: nobody has to listen, and its failures must not break `on`.
      emitByName(EVENTS_ON_PREFIX + name, undefined).catch(() => undefined);
    }
    return () => all.forEach((name) => removeFirst(name, handler));
  };

  const callFirst = async (name: string, event: unknown): Promise<unknown> => {
    const first = registry.handlers.get(name)?.[0] as EventHandler<unknown> | undefined;
    return first ? first(event) : null;
  };

  return {
    emit: (name, ...event) => emitByName(name, event[0]),
    on: (names, handler) => on(names as string | readonly string[], handler as EventHandler<never>),
    off: (name, handler) => removeFirst(name, handler as EventHandler<never>),
    once: (name, handler) => {
      const wrapper = (event: never) => {
        removeFirst(name, wrapper);
        return (handler as EventHandler<unknown>)(event);
      };
      return on(name, wrapper);
    },
    emitFirst: async (name, event, options) => {
      registry.emitted.add(name);
      if (registry.handlers.get(name)?.length) return callFirst(name, event);
      if (!options?.wait) return null;
      await new Promise<void>((resolve) => {
        // Registered directly, so waiting does not itself announce a handler.
        const notice = EVENTS_ON_PREFIX + name;
        const waiter = () => {
          removeFirst(notice, waiter);
          resolve();
        };
        list(notice).push(waiter);
      });
      return callFirst(name, event);
    },
    wasEmitted: (name) => registry.emitted.has(name),
  };
}
