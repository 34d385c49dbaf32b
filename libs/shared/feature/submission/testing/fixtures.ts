// A root store holding years for the review's tests, and a storage kept in memory.
import { createRootStore } from '@quorvanta/feature/store';
import { fetchYearSucceeded, fetchYearsSucceeded, type Year } from '@quorvanta/feature/years';
import { year } from '@quorvanta/feature/years/testing/fixtures';
import type { StorageType } from '@quorvanta/util';
import type { SubmissionRoot } from '../main/submissionRoot';

export const readyYear = (id: string, fields: Partial<Year> = {}) =>
  year(id, { metadata: { readyForSubmission: true }, tasks: [], ...fields });

/** A signed-in user's store with `years` loaded singly; the first one is active. */
export function storeWithYears(years: Year[], state: Partial<SubmissionRoot> = {}) {
  const store = createRootStore({
    preloadedState: { user: { user: { id: 'u1', state: 'active' } }, ...state } as never,
  });
  store.dispatch(fetchYearsSucceeded({ years, activeYearId: years[0]?.id }));
  for (const entry of years) store.dispatch(fetchYearSucceeded({ year: entry }));
  return store as typeof store & { getState: () => SubmissionRoot };
}

export function memoryStorage(initial: Record<string, string> = {}): StorageType & { values: Record<string, string> } {
  const values = { ...initial };
  return {
    values,
    getItem: async (key) => values[key] ?? null,
    getItems: async (keys) => Object.fromEntries(keys.map((key) => [key, values[key] ?? null])) as never,
    setItem: async (key, value) => void (values[key] = value),
    setItems: async (entries) => void Object.assign(values, entries),
    removeItem: async (key) => void delete values[key],
    clear: async () => void Object.keys(values).forEach((key) => delete values[key]),
  };
}
