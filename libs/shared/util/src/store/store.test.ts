import { describe, expect, it, vi } from 'vitest';
import { configureStore, Tuple, type Middleware } from '@reduxjs/toolkit';
import { actionCreatorsFor, type AsyncAction, type ReducerMap } from './actions';
import { createReducer } from './createReducer';
import { bindAllToState, bindSelector, bindToState } from './bind';
import { setStore } from './storeAccess';
import { cached } from './cached';
import { SerialQueue } from './serialQueue';
import { setLoggingProvider, consoleLoggingProvider } from '../logging/logging';

interface Shelf {
  books: { title: string; read: boolean }[];
  shelfLabel: { text: string };
}

enum ShelfTypes {
  MARK_READ = 'QV/MARK_READ',
  RELABEL = 'QV/RELABEL',
  REPLACE = 'QV/REPLACE_SHELF',
  NEVER_SENT = 'QV/NEVER_SENT',
}

interface ShelfPayloads {
  [ShelfTypes.MARK_READ]: { index: number };
  [ShelfTypes.RELABEL]: string;
  [ShelfTypes.REPLACE]: Shelf;
  [ShelfTypes.NEVER_SENT]: undefined;
}

const initialShelf: Shelf = {
  books: [
    { title: 'A', read: false },
    { title: 'B', read: false },
  ],
  shelfLabel: { text: 'Regal' },
};

const neverCalled = vi.fn();
const shelfReducers: ReducerMap<Shelf, ShelfPayloads> = {
  [ShelfTypes.MARK_READ]: (draft, { index }) => {
    draft.books[index].read = true;
  },
  [ShelfTypes.RELABEL]: (draft, text) => {
    draft.shelfLabel.text = text;
  },
  [ShelfTypes.REPLACE]: (_draft, shelf) => shelf,
  [ShelfTypes.NEVER_SENT]: neverCalled,
};
const overridingReducers: ReducerMap<Shelf, ShelfPayloads> = {
  [ShelfTypes.RELABEL]: (draft, text) => {
    draft.shelfLabel.text = text.toUpperCase();
  },
};

const shelfAction = actionCreatorsFor<ShelfPayloads>();
const markRead = shelfAction(ShelfTypes.MARK_READ);
const relabel = shelfAction(ShelfTypes.RELABEL);

describe('createReducer', () => {
  const reduce = createReducer(shelfReducers, initialShelf);

  it('changes a copy and keeps the identity of everything it did not touch', () => {
    const next = reduce(initialShelf, markRead({ index: 1 }));
    expect(next).not.toBe(initialShelf);
    expect(next.books[1]).toEqual({ title: 'B', read: true });
    expect(next.books[0]).toBe(initialShelf.books[0]);
    expect(next.shelfLabel).toBe(initialShelf.shelfLabel);
    expect(initialShelf.books[1].read).toBe(false);
  });

  it('replaces the slice with a returned value', () => {
    const replacement: Shelf = { books: [], shelfLabel: { text: 'neu' } };
    expect(reduce(initialShelf, { type: ShelfTypes.REPLACE, payload: replacement })).toBe(replacement);
  });

  it('leaves the slice untouched for unknown types and never calls entries for types nobody sends', () => {
    expect(reduce(initialShelf, { type: 'QV/SOMETHING_ELSE', payload: { index: 0 } })).toBe(initialShelf);
    expect(neverCalled).not.toHaveBeenCalled();
  });

  it('starts with the initial state and leaves an absent slice absent', () => {
    expect(reduce(undefined, { type: '@@INIT' })).toEqual(initialShelf);
    expect(reduce(null as unknown as Shelf, relabel('x'))).toBeNull();
  });

  it('lets a later map win for a type present twice', () => {
    const merged = createReducer({ ...shelfReducers, ...overridingReducers }, initialShelf);
    expect(merged(initialShelf, relabel('küche')).shelfLabel.text).toBe('KÜCHE');
  });

  it('gives action creators their type and a matcher', () => {
    expect(markRead({ index: 0 })).toEqual({ type: 'QV/MARK_READ', payload: { index: 0 } });
    expect(markRead.type).toBe('QV/MARK_READ');
    expect(markRead.match(relabel('x'))).toBe(false);
    expect(relabel.match(relabel('x'))).toBe(true);
  });
});

describe('bound action creators and selectors', () => {
  function installShelfStore() {
    const store = configureStore({ reducer: { shelf: createReducer(shelfReducers, initialShelf) } });
    setStore(store as never);
    return store;
  }
  type State = { shelf: Shelf };

  it('dispatch plain actions on the global store and return what dispatch returns', () => {
    const store = installShelfStore();
    const bound = bindAllToState({ markRead, relabel });
    expect(bound.relabel('Flur')).toEqual({ type: 'QV/RELABEL', payload: 'Flur' });
    bound.markRead({ index: 0 });
    expect(store.getState().shelf.shelfLabel.text).toBe('Flur');
    expect(store.getState().shelf.books[0].read).toBe(true);
  });

  it('run asynchronous actions and hand back their promise', async () => {
    const store = installShelfStore();
    const markAllRead = (): AsyncAction<number, State> => async (dispatch, getState) => {
      await Promise.resolve();
      getState().shelf.books.forEach((_book, index) => dispatch(markRead({ index })));
      return getState().shelf.books.filter((book) => book.read).length;
    };
    await expect(bindToState(markAllRead)()).resolves.toBe(2);
    expect(store.getState().shelf.books.every((book) => book.read)).toBe(true);
  });

  it('read the current state of the global store', () => {
    installShelfStore();
    const getBookTitle = bindSelector((state: State, index: number) => state.shelf.books[index].title);
    expect(getBookTitle(1)).toBe('B');
  });
});

describe('cached', () => {
  function counter() {
    const deferred: { resolve: (value: string) => void; reject: (error: Error) => void }[] = [];
    const run = vi.fn(
      (id: string) =>
        new Promise<string>((resolve, reject) => {
          deferred.push({ resolve: (value) => resolve(`${id}:${value}`), reject });
        }),
    );
    return { run, deferred };
  }

  it('shares one run between concurrent calls with equal arguments', async () => {
    const { run, deferred } = counter();
    const load = cached(run).get();
    const first = load('a');
    const second = load('a');
    const other = load('b');
    expect(run).toHaveBeenCalledTimes(2);
    deferred[0].resolve('1');
    deferred[1].resolve('2');
    expect(await first).toBe('a:1');
    expect(await second).toBe('a:1');
    expect(await other).toBe('b:2');
  });

  it('reuses a finished result only within the ttl, and without one runs again', async () => {
    let now = 1_000;
    const { run, deferred } = counter();
    const cache = cached(run, undefined, () => now);
    const first = cache.get(30_000)('a');
    deferred[0].resolve('1');
    await first;
    now += 30_000;
    expect(await cache.get(30_000)('a')).toBe('a:1');
    expect(run).toHaveBeenCalledTimes(1);
    now += 1;
    const expired = cache.get(30_000)('a');
    expect(run).toHaveBeenCalledTimes(2);
    deferred[1].resolve('2');
    expect(await expired).toBe('a:2');
    // Without a ttl a finished entry is never reused.
    const again = cache.get()('a');
    expect(run).toHaveBeenCalledTimes(3);
    deferred[2].resolve('3');
    expect(await again).toBe('a:3');
  });

  it('drops a failed run so the next call tries again, and passes the error on', async () => {
    const { run, deferred } = counter();
    const load = cached(run).get(60_000);
    const failing = load('a');
    const sharing = load('a');
    deferred[0].reject(new Error('offline'));
    await expect(failing).rejects.toThrow('offline');
    await expect(sharing).rejects.toThrow('offline');
    const retry = load('a');
    expect(run).toHaveBeenCalledTimes(2);
    deferred[1].resolve('ok');
    expect(await retry).toBe('a:ok');
  });

  it('uses the key function instead of the arguments', async () => {
    const run = vi.fn(async (id: string, _label: string) => id);
    const load = cached(run, (id) => id).get();
    await Promise.all([load('x', 'one'), load('x', 'two')]);
    expect(run).toHaveBeenCalledTimes(1);
  });
});

describe('SerialQueue', () => {
  it('runs tasks one after another and goes on after a failure', async () => {
    const logged = vi.fn();
    setLoggingProvider({ ...consoleLoggingProvider, logException: logged });
    const queue = new SerialQueue();
    const order: string[] = [];
    const task =
      (name: string, ms: number, fail = false) =>
      async () => {
        order.push(`${name}:start`);
        await new Promise((resolve) => setTimeout(resolve, ms));
        order.push(`${name}:end`);
        if (fail) throw new Error(`${name} failed`);
      };
    void queue.addAndRun(task('slow', 15));
    void queue.addAndRun(task('broken', 1, true));
    await queue.addAndRun(task('last', 1));
    expect(order).toEqual(['slow:start', 'slow:end', 'broken:start', 'broken:end', 'last:start', 'last:end']);
    expect(logged).toHaveBeenCalledWith(new Error('broken failed'), { type: 'error' });
    setLoggingProvider(consoleLoggingProvider);
  });
});

describe('dispatching through a middleware chain', () => {
  it('runs an asynchronous action that a middleware passes on', async () => {
    const { asyncActionRunner } = await import('./middleware');
    const passOn: Middleware = () => (next) => (action) => next(action);
    const store = configureStore({
      reducer: { shelf: createReducer(shelfReducers, initialShelf) },
      middleware: () => new Tuple(passOn, asyncActionRunner),
    });
    const result = store.dispatch((async (dispatch: (action: unknown) => unknown) => {
      dispatch(relabel('Keller'));
      return 'done';
    }) as never) as unknown as Promise<string>;
    await expect(result).resolves.toBe('done');
    expect(store.getState().shelf.shelfLabel.text).toBe('Keller');
  });
});
