// Test records of years and tasks, and a root state built from them through the slice's own reducers.
import { produce, type Draft } from 'immer';
import { createReducer } from '@quorvanta/util';
import { featureFlagsInitialState } from '@quorvanta/feature/ui';
import { DEFAULT_STICKER_CONFIG } from '../main/sticker';
import { YearsTypes, yearsInitialState, yearsReducers, type YearsActions, type YearsState } from '../state/yearsState';
import type { YearsRoot } from '../main/yearsRoot';
import type { TaskOfYear, Year } from '../types/year';

export const task = (id: string, fields: Partial<TaskOfYear> = {}): TaskOfYear => ({
  id,
  title: `Task ${id}`,
  description: '',
  status: 'open',
  priority: 'required',
  stickerConfig: DEFAULT_STICKER_CONFIG,
  ...fields,
});

export const year = (id: string, fields: Partial<Year> = {}): Year => ({
  id,
  year: 2024,
  title: `Steuerjahr ${id}`,
  status: 'editing',
  scope: 'production',
  refund: 0,
  ...fields,
});

export const reduceYears = createReducer(yearsReducers, yearsInitialState);

export function yearsStateOf(actions: YearsActions[], start: YearsState = yearsInitialState): YearsState {
  return actions.reduce((state, action) => reduceYears(state, action), start);
}

/** A root state holding `years` (list order) of which those with tasks were loaded singly too. */
export function rootWith(years: Year[], extra: YearsActions[] = []): YearsRoot {
  const actions: YearsActions[] = [
    { type: YearsTypes.FETCH_YEARS_SUCCEEDED, payload: { years } },
    ...years
      .filter((y) => y.tasks)
      .map((y): YearsActions => ({ type: YearsTypes.FETCH_YEAR_SUCCEEDED, payload: { year: y } })),
    ...extra,
  ];
  return { years: yearsStateOf(actions), debug: featureFlagsInitialState, user: {} };
}

/** Changes a stored state where no action of this slice would (data other slices' actions write). */
export const editYears = (root: YearsRoot, recipe: (draft: Draft<YearsState>) => void): YearsRoot => ({
  ...root,
  years: produce(root.years, recipe),
});
