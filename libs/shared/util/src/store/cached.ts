// Shares one run of an asynchronous function between concurrent calls with equal arguments and,
// with a time-to-live, reuses finished results for that long.

interface Entry<R> {
  promise: Promise<R>;
  /** Time the run finished; undefined while it runs. */
  finishedAt?: number;
}

export interface Cached<A extends unknown[], R> {
  /** The function to call; `ttl` in milliseconds. */
  get(ttl?: number): (...args: A) => Promise<R>;
}

export function cached<A extends unknown[], R>(
  run: (...args: A) => Promise<R>,
  keyOf: (...args: A) => string = (...args) => JSON.stringify(args),
  now: () => number = Date.now,
): Cached<A, R> {
  const entries = new Map<string, Entry<R>>();

  const start = (key: string, args: A): Promise<R> => {
    const entry: Entry<R> = { promise: Promise.resolve() as Promise<never> };
    entry.promise = run(...args).then(
      (result) => {
        entry.finishedAt = now();
        return result;
      },
      (error: unknown) => {
        if (entries.get(key) === entry) entries.delete(key);
        throw error;
      },
    );
    entries.set(key, entry);
    return entry.promise;
  };

  return {
    get:
      (ttl) =>
      (...args) => {
        const key = keyOf(...args);
        const entry = entries.get(key);
        if (!entry) return start(key, args);
        if (entry.finishedAt === undefined) return entry.promise;
        if (ttl === undefined || now() - entry.finishedAt > ttl) return start(key, args);
        return entry.promise;
      },
  };
}
