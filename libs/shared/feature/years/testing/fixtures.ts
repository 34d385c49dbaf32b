// Test records of years, tasks and task messages (among them the batch and data reactions the back end
// sends once pre-filled data exists), and a root state built from them through the slice's own reducers.
import { produce, type Draft } from 'immer';
import { createReducer } from '@quorvanta/util';
import { featureFlagsInitialState } from '@quorvanta/feature/ui';
import { DEFAULT_STICKER_CONFIG } from '../main/sticker';
import { YearsTypes, yearsInitialState, yearsReducers, type YearsActions, type YearsState } from '../state/yearsState';
import type { YearsRoot } from '../main/yearsRoot';
import type { TaskOfYear, Year } from '../types/year';
import type { MessageOfTask, OnlyMessage, VastData } from '@quorvanta/feature/chat';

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

/** A bot message of a task with visible text. */
export const taskMessage = (id: string, fields: Partial<MessageOfTask> = {}): MessageOfTask => ({
  id,
  timestamp: '2025-03-01T10:00:00.000Z',
  role: 'bot',
  message: { type: 'text', text: `Nachricht ${id}` },
  ...fields,
});

/** A retrieved wage tax statement with `rows` rows (five by default). */
export const vastData = (rows = 5): VastData => ({
  overline: 'Lohnsteuerbescheinigung 2024',
  headline: 'Muster Maschinenbau GmbH',
  subline: '01.01.2024 – 31.12.2024',
  rows: [
    { prefix: '3.', label: 'Bruttoarbeitslohn', shortLabel: 'Brutto', value: '45.678,90 €' },
    { prefix: '4.', label: 'Einbehaltene Lohnsteuer', shortLabel: 'Lohnsteuer', value: '7.123,00 €' },
    { prefix: '5.', label: 'Solidaritätszuschlag', shortLabel: 'Soli', value: '0,00 €' },
    { prefix: '6.', label: 'Kirchensteuer des Arbeitnehmers', shortLabel: 'Kirchensteuer', value: '569,84 €' },
    { prefix: '22a.', label: 'Arbeitgeberanteil zur Rentenversicherung', shortLabel: 'Rente AG', value: '4.247,64 €' },
    { prefix: '23a.', label: 'Arbeitnehmeranteil zur Rentenversicherung', shortLabel: 'Rente AN', value: '4.247,64 €' },
  ].slice(0, rows),
});

export const REACTION_OPTIONS = [
  { text: 'Übernehmen', value: 'accept', preselected: true },
  { text: 'Nicht übernehmen', value: 'deny' },
];

/** A question about retrieved data: accept (the preselected option) or refuse it. */
export const vastQuestion = (id: string, content: Partial<OnlyMessage> = {}, options = REACTION_OPTIONS) =>
  taskMessage(id, {
    message: {
      type: 'multipleChoice',
      text: 'Stimmen diese Daten?',
      vastData: vastData(),
      vastDocumentType: 'lstb',
      ...content,
    },
    request: { type: 'multipleChoice', multipleChoiceType: 'reaction', options },
  });

/** The answer to `vastQuestion` as the client sends it. */
export const vastAnswer = (id: string, reaction: 'accepted' | 'denied', content: Partial<OnlyMessage> = {}) =>
  taskMessage(id, {
    role: 'user',
    message: {
      type: 'multipleChoice',
      text: reaction === 'accepted' ? 'Übernehmen' : 'Nicht übernehmen',
      vastData: vastData(),
      vastDocumentType: 'lstb',
      reaction,
      ...content,
    },
    response: { value: reaction === 'accepted' ? 'accept' : 'deny' },
  });

/** A batch of pre-filled items to accept or deny as a whole. */
export const batchQuestion = (id: string, content: Partial<OnlyMessage> = {}) =>
  taskMessage(id, {
    message: {
      type: 'text',
      text: 'Wir haben 3 Spendenbelege aus deinen Daten übernommen.',
      reactionPrompt: 'Passt das so?',
      ...content,
    },
    request: { type: 'batch' },
  });

export const batchAnswer = (id: string, reaction: 'accepted' | 'denied') =>
  taskMessage(id, { role: 'user', message: { type: 'batch', reaction }, response: { value: reaction } });
