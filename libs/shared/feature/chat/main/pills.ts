// The pills over a task's chat: which pill shows in which form. Values come in from the chat (refund,
// send state, edit mode, the task's mandatory reason); each pill aims at a form and the row changes one
// pill at a time, so that the eye can follow. The screen animates each move and reports its end.
import type { ChatErrorType } from './sendError';

export type PillName = 'refund' | 'mandatory' | 'network' | 'edit';

/** none: hidden; idle: icon only; active: short form; preview: shown for a moment; expanded: opened card. */
export type PillState = 'none' | 'idle' | 'active' | 'preview' | 'expanded';

export type NetworkPillValue = { type: 'pending' } | { type: 'error'; error: ChatErrorType };

export interface ChatPillValues {
  refund: number;
  network?: NetworkPillValue;
  edit: boolean;
  mandatory?: string;
}

export interface Pill {
  state: PillState;
  target: PillState;
}

export interface PillsModel {
  values: ChatPillValues;
  pills: Record<PillName, Pill>;
  /** The pill whose move is on screen now; nothing else moves until it settled. */
  moving?: PillName;
}

export type PillsEvent =
  | { type: 'values'; values: ChatPillValues }
  /** The move on screen ended. */
  | { type: 'settled' }
  | { type: 'open'; pill: PillName }
  | { type: 'close'; pill: PillName }
  /** A preview's time is up. */
  | { type: 'previewEnded'; pill: PillName };

export const PILL_NAMES: readonly PillName[] = ['refund', 'mandatory', 'network', 'edit'];

/** How long a preview stays before it closes by itself (after the refund's count). */
export const PREVIEW_MS = 2000;

export function pillPriority(name: PillName, values: ChatPillValues): number {
  switch (name) {
    case 'network':
      // A failed send outranks everything; a slow one is the least important.
      return values.network?.type === 'error' ? 4 : 0;
    case 'edit':
      return 3;
    case 'refund':
      return 2;
    case 'mandatory':
      return 1;
  }
}

function isEmpty(name: PillName, values: ChatPillValues): boolean {
  switch (name) {
    case 'refund':
      return values.refund === 0;
    case 'network':
      return !values.network;
    case 'edit':
      return !values.edit;
    case 'mandatory':
      return !values.mandatory;
  }
}

function valueChanged(name: PillName, before: ChatPillValues, after: ChatPillValues): boolean {
  if (name !== 'network') return before[name] !== after[name];
  const [a, b] = [before.network, after.network];
  if (!a || !b) return a !== b;
  return a.type !== b.type || (a.type === 'error' && b.type === 'error' && a.error !== b.error);
}

/** Pills from the most to the least important for the given values. */
export function byPriority(values: ChatPillValues): PillName[] {
  return [...PILL_NAMES].sort((a, b) => pillPriority(b, values) - pillPriority(a, values));
}

const firstVisible = (pills: Record<PillName, Pill>, values: ChatPillValues) =>
  byPriority(values).find((name) => pills[name].target !== 'none');

/** Only the first visible pill may rest active; the others wait idle. */
function rankTargets(pills: Record<PillName, Pill>, values: ChatPillValues): Record<PillName, Pill> {
  const first = firstVisible(pills, values);
  const ranked = { ...pills };
  for (const name of PILL_NAMES) {
    const { target } = pills[name];
    if (target === 'active' || target === 'idle')
      ranked[name] = { ...pills[name], target: name === first ? 'active' : 'idle' };
  }
  return ranked;
}

function targetFor(name: PillName, pill: Pill, before: ChatPillValues, after: ChatPillValues): PillState {
  if (isEmpty(name, after)) return 'none';
  if (pill.target === 'expanded') return 'expanded';
  const changed = valueChanged(name, before, after);
  if (name === 'refund' ? changed && (after.refund > before.refund || pill.target === 'preview') : changed)
    return 'preview';
  return 'active';
}

const LEAVING_RANK: Partial<Record<PillState, number>> = { expanded: 0, preview: 1 };
const ENTERING_RANK: Record<PillState, number> = { none: 0, idle: 1, active: 2, preview: 3, expanded: 4 };
const isOpen = (state: PillState) => state === 'preview' || state === 'expanded';

/** Starts the next move unless one is on screen or an open pill holds the row. */
function startNextMove(model: PillsModel): PillsModel {
  if (model.moving) return model;
  const { pills, values } = model;
  if (PILL_NAMES.some((name) => isOpen(pills[name].state) && pills[name].state === pills[name].target)) return model;
  const waiting = PILL_NAMES.filter((name) => pills[name].state !== pills[name].target);
  if (waiting.length === 0) return model;
  const [next] = waiting.sort(
    (a, b) =>
      (LEAVING_RANK[pills[a].state] ?? 2) - (LEAVING_RANK[pills[b].state] ?? 2) ||
      ENTERING_RANK[pills[a].target] - ENTERING_RANK[pills[b].target] ||
      pillPriority(b, values) - pillPriority(a, values),
  );
  const { state, target } = pills[next];
  // Opening from hidden, or hiding an open pill, passes through the short form.
  let step = (state === 'none' && isOpen(target)) || (isOpen(state) && target === 'none') ? 'active' : target;
  if (step === 'active' && firstVisible(pills, values) !== next) step = 'idle';
  return { ...model, moving: next, pills: { ...pills, [next]: { state: step, target } } };
}

function withTargets(model: PillsModel, change: (name: PillName, pill: Pill) => PillState): PillsModel {
  const pills = { ...model.pills };
  for (const name of PILL_NAMES) pills[name] = { ...pills[name], target: change(name, pills[name]) };
  return startNextMove({ ...model, pills: rankTargets(pills, model.values) });
}

/** A fresh row for a new task: every pill rests at once in its form, nothing moves. */
export function initialPills(values: ChatPillValues): PillsModel {
  const pills = {} as Record<PillName, Pill>;
  for (const name of PILL_NAMES) {
    const target: PillState = isEmpty(name, values) ? 'none' : 'active';
    pills[name] = { state: target, target };
  }
  const ranked = rankTargets(pills, values);
  for (const name of PILL_NAMES) ranked[name] = { ...ranked[name], state: ranked[name].target };
  return { values, pills: ranked };
}

export function pillsReducer(model: PillsModel, event: PillsEvent): PillsModel {
  switch (event.type) {
    case 'values': {
      const before = model.values;
      const after = event.values;
      const next = { ...model, values: after };
      return withTargets(next, (name, pill) =>
        valueChanged(name, before, after) ? targetFor(name, pill, before, after) : pill.target,
      );
    }
    case 'settled':
      return startNextMove({ ...model, moving: undefined });
    case 'open':
      if (model.pills[event.pill].target === 'none') return model;
      return withTargets(model, (name, pill) =>
        name === event.pill ? 'expanded' : pill.target === 'expanded' ? 'active' : pill.target,
      );
    case 'close':
      if (model.pills[event.pill].target !== 'expanded') return model;
      return withTargets(model, (name, pill) => (name === event.pill ? 'active' : pill.target));
    case 'previewEnded':
      if (model.pills[event.pill].target !== 'preview') return model;
      return withTargets(model, (name, pill) => (name === event.pill ? 'active' : pill.target));
  }
}
