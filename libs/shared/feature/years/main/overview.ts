// How the task overview groups a year's tasks, what each task card shows and what the completed-tasks
// sheet says: pure rules over the task records, tested by tables.
import type { TaskOfYear, TaskUIState, YearActionStatus } from '../types/year';
import { getTaskUIState } from './rules';

export type TaskSectionKind = 'revalidation' | 'wip' | 'requiredAndRecommended' | 'optional';

export interface TaskSection {
  kind: TaskSectionKind;
  tasks: TaskOfYear[];
}

const SECTION_ORDER: readonly TaskSectionKind[] = ['revalidation', 'wip', 'requiredAndRecommended', 'optional'];

type SectionTask = Pick<TaskOfYear, 'status' | 'priority' | 'needsRevalidation'>;

/**
 * The section a task belongs to, or none for a done task (it lives in the completed-tasks sheet). A done
 * task that needs revalidation must be updated again, so it is shown among the revalidation tasks rather
 * than hidden in the sheet.
 */
export function sectionOf(task: SectionTask): TaskSectionKind | undefined {
  if (task.needsRevalidation) return 'revalidation';
  if (task.status === 'done') return undefined;
  if (task.status === 'editing' || task.status === 'unsupported') return 'wip';
  if (task.priority === 'required' || task.priority === 'recommended') return 'requiredAndRecommended';
  // Any other priority still gets a place.
  return 'optional';
}

/** The non-empty sections in their order, each with its tasks in the year's order. */
export function tasksSections<T extends SectionTask>(tasks: readonly T[]): { kind: TaskSectionKind; tasks: T[] }[] {
  return SECTION_ORDER.map((kind) => ({ kind, tasks: tasks.filter((task) => sectionOf(task) === kind) })).filter(
    (section) => section.tasks.length > 0,
  );
}

/** Tasks shown by the optional section until it is expanded. */
export const OPTIONAL_TASKS_COLLAPSED = 2;

/** The done tasks of the completed-tasks sheet (those needing revalidation are shown in their section). */
export const completedTasks = <T extends SectionTask>(tasks: readonly T[]): T[] =>
  tasks.filter((task) => task.status === 'done' && !task.needsRevalidation);

export type TaskBadge = 'done' | 'editing' | 'unsupported' | 'open' | 'revalidation' | 'editMode';

export interface TaskCardLook {
  badge: TaskBadge;
  /** Read-only: a lock, no badge text, not clickable. */
  locked: boolean;
  /** Framed: "brand" for a task in progress, "warning" for revalidation or edit mode. */
  selected?: 'brand' | 'warning';
  /** An open optional task is toned down. */
  muted: boolean;
  /** Pressing the card opens the introduction dialog instead of the chat. */
  opensIntro: boolean;
}

export function taskCardLook(
  task: Pick<TaskOfYear, 'status' | 'priority' | 'needsRevalidation' | 'inEditMode' | 'blockedBy'>,
): TaskCardLook {
  const badge: TaskUIState = getTaskUIState(task);
  const locked = Boolean(task.blockedBy);
  const selected =
    locked || !['revalidation', 'editMode', 'editing'].includes(badge)
      ? undefined
      : badge === 'editing'
        ? 'brand'
        : 'warning';
  return {
    badge,
    locked,
    selected,
    muted: badge === 'open' && task.priority === 'optional',
    opensIntro: !locked && badge === 'open',
  };
}

export type MotivationKey =
  | 'motivationSubmitted'
  | 'motivationEditedAfterSubmission'
  | 'motivationStart'
  | 'motivationFirst'
  | 'motivationLessThanHalf'
  | 'motivationDone'
  | 'motivationLast'
  | 'motivationMoreThanHalf';

/** The sheet's motivation line and its number (done count or count left), or none. */
export function motivation(
  status: YearActionStatus,
  tasks: readonly Pick<TaskOfYear, 'status' | 'priority'>[],
): { key: MotivationKey; count?: number } | undefined {
  if (status === 'submitted') return { key: 'motivationSubmitted' };
  if (status === 'editedAfterSubmission') return { key: 'motivationEditedAfterSubmission' };
  if (status !== 'inProgress') return undefined;
  const progressTasks = tasks.filter((task) => task.priority === 'required' || task.priority === 'recommended');
  const done = progressTasks.filter((task) => task.status === 'done').length;
  const left = progressTasks.length - done;
  const percent = progressTasks.length ? Math.round((done / progressTasks.length) * 100) : 100;
  if (percent < 50) {
    if (done === 0) return { key: 'motivationStart' };
    if (done === 1) return { key: 'motivationFirst' };
    return { key: 'motivationLessThanHalf', count: done };
  }
  if (left === 0) return { key: 'motivationDone' };
  if (left === 1) return { key: 'motivationLast' };
  return { key: 'motivationMoreThanHalf', count: left };
}

/** The year can be handed in from the sheet. */
export const canSubmitYear = (status: YearActionStatus) =>
  status === 'readyForSubmission' || status === 'editedAfterSubmission';
