// Rules over single year and task records, shared by the selectors and the screens.
import type { TaskOfYear, TaskUIState, Year, YearActionStatus } from '../types/year';

/** How a year is named in routes: its number for a regular year, else its id. */
export function yearParamOf(year: Pick<Year, 'id' | 'year' | 'scope'>): string {
  return year.scope === 'production' && year.year ? String(year.year) : year.id;
}

/** Delivered before, or no intro task, or the (last) intro task done, or any other task touched. */
export function hasStartedWithYear(year: Pick<Year, 'submission'> | undefined, tasks: readonly TaskOfYear[]): boolean {
  if (year?.submission) return true;
  const intro = tasks.findLast((task) => task.intro);
  const others = tasks.filter((task) => !task.intro);
  return !intro || intro.status === 'done' || others.some((task) => task.status !== 'open');
}

/** The first matching rule wins. */
export function yearActionStatus(
  year: Pick<Year, 'status' | 'submission'> | undefined,
  tasks: readonly Pick<TaskOfYear, 'inEditMode' | 'needsRevalidation'>[],
): YearActionStatus {
  const status = year?.status;
  if (status === 'unsupported') return 'unsupported';
  if (year?.submission && status === 'ready') return 'editedAfterSubmission';
  if (status === 'sent') return 'submitted';
  if (status === 'ready') return 'readyForSubmission';
  if (tasks.some((task) => task.inEditMode)) return 'edit';
  if (tasks.some((task) => task.needsRevalidation)) return 'revalidation';
  return 'inProgress';
}

export const getTaskUIState = (task: Pick<TaskOfYear, 'status' | 'needsRevalidation' | 'inEditMode'>): TaskUIState =>
  task.needsRevalidation ? 'revalidation' : task.inEditMode ? 'editMode' : task.status;
