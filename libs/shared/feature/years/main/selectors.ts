// Derived values of years and tasks. Each takes the state and the year id (and task id where needed).
import type { TaskStateInfo, YearStateInfo } from '../state/yearsState';
import type { TaskContext, TaskMetadata, TaskOfYear, Year, YearActionStatus, YearKind } from '../types/year';
import { hasStartedWithYear, yearActionStatus, yearParamOf } from './rules';
import type { YearsRoot } from './yearsRoot';

/** Years beyond this many are shown once the list is opened. */
const YEARS_LIST_COLLAPSED = 4;

const yearEntry = (state: YearsRoot, yearId?: string): YearStateInfo | undefined =>
  yearId === undefined ? undefined : state.years.yearIndex[yearId];

const taskEntry = (state: YearsRoot, yearId?: string, taskId?: string): TaskStateInfo | undefined =>
  taskId === undefined ? undefined : yearEntry(state, yearId)?.taskIndex[taskId];

export const getYear = (state: YearsRoot, yearId?: string): Year | undefined => yearEntry(state, yearId)?.year;

export const getYears = (state: YearsRoot): Year[] =>
  state.years.yearIds.map((id) => state.years.yearIndex[id]?.year).filter((year): year is Year => Boolean(year));

/** A lone year can only be the introductory one, so no list is shown for it. */
export function getYearsForList(state: YearsRoot, opened: boolean): Year[] {
  const years = getYears(state);
  if (years.length <= 1) return [];
  return opened ? years : years.slice(0, YEARS_LIST_COLLAPSED);
}

export function getYearsNumberIndex(state: YearsRoot): Map<number, Year[]> {
  const index = new Map<number, Year[]>();
  for (const year of getYears(state)) {
    const same = index.get(year.year);
    if (same) same.push(year);
    else index.set(year.year, [year]);
  }
  return index;
}

/**
 * The year id a route parameter stands for: the parameter read as a year number picks the first such
 * year (of the kind, when given); without a match the parameter is taken as the id itself.
 */
export function getMappedYearId(state: YearsRoot, param: string | number, kind?: YearKind): string {
  const text = String(param);
  const candidates = /^\d+$/.test(text) ? getYearsNumberIndex(state).get(Number(text)) : undefined;
  const match = candidates?.find((year) =>
    kind === undefined ? true : kind === 'chatBased' ? Boolean(year.legacy) : !year.legacy,
  );
  return match?.id ?? text;
}

export const getYearParam = (state: YearsRoot, yearId: string): string => {
  const year = getYear(state, yearId);
  return year ? yearParamOf(year) : yearId;
};

export const getYearIsLegacy = (state: YearsRoot, yearId?: string): boolean => Boolean(getYear(state, yearId)?.legacy);

export const getYearVersion = (state: YearsRoot, yearId?: string): string | undefined =>
  getYear(state, yearId)?.version || undefined;

export function getTasks(state: YearsRoot, yearId?: string): TaskOfYear[] {
  const entry = yearEntry(state, yearId);
  if (!entry) return [];
  return entry.taskIds.map((id) => entry.taskIndex[id]?.task).filter((task): task is TaskOfYear => Boolean(task));
}

export const getTask = (state: YearsRoot, yearId?: string, taskId?: string): TaskOfYear | undefined =>
  taskEntry(state, yearId, taskId)?.task;

/** The task's own metadata wins over the year's. */
export const getTasksMeta = (state: YearsRoot, yearId?: string, taskId?: string): TaskMetadata | undefined =>
  taskEntry(state, yearId, taskId)?.metadata ?? getYear(state, yearId)?.metadata;

export const getActiveTask = (state: YearsRoot, yearId?: string, taskId?: string) =>
  getTask(state, yearId, getTasksMeta(state, yearId, taskId)?.activeTaskId);

export const getNextTask = (state: YearsRoot, yearId?: string, taskId?: string) =>
  getTask(state, yearId, getTasksMeta(state, yearId, taskId)?.nextTaskId);

export const getReadyForSubmission = (state: YearsRoot, yearId?: string, taskId?: string): boolean =>
  getTasksMeta(state, yearId, taskId)?.readyForSubmission ?? false;

export const getSubmitReady = getReadyForSubmission;

export const getMandatoryReason = (state: YearsRoot, yearId?: string, taskId?: string) =>
  getTasksMeta(state, yearId, taskId)?.mandatoryReason;

export const getRevalidationOriginTask = (state: YearsRoot, yearId?: string, taskId?: string) =>
  getTask(state, yearId, getTasksMeta(state, yearId, taskId)?.revalidationOrigin);

export const getTaskProgress = (state: YearsRoot, yearId?: string, taskId?: string): number =>
  taskEntry(state, yearId, taskId)?.progress ?? 0;

export const getTaskIsReadonly = (state: YearsRoot, yearId?: string, taskId?: string): boolean =>
  Boolean(getTask(state, yearId, taskId)?.blockedBy);

export const getTaskNeedsRevalidation = (state: YearsRoot, yearId?: string, taskId?: string) =>
  getTask(state, yearId, taskId)?.needsRevalidation;

export const getTaskIsInEditMode = (state: YearsRoot, yearId?: string, taskId?: string) =>
  getTask(state, yearId, taskId)?.inEditMode;

export const getTaskLanguages = (state: YearsRoot, yearId?: string, taskId?: string) =>
  getTask(state, yearId, taskId)?.languages;

export const getTaskStatus = (state: YearsRoot, yearId?: string, taskId?: string) =>
  getTask(state, yearId, taskId)?.status;

export const getIntroTask = (state: YearsRoot, yearId?: string) => getTasks(state, yearId).find((task) => task.intro);

export const getEditTask = (state: YearsRoot, yearId?: string) =>
  getTasks(state, yearId).find((task) => task.inEditMode);

export function getAllTasksDone(state: YearsRoot, yearId?: string): boolean {
  const tasks = getTasks(state, yearId);
  return tasks.length > 0 && tasks.every((task) => task.status === 'done');
}

export const getWasDeliveredBefore = (state: YearsRoot, yearId?: string): boolean =>
  Boolean(getYear(state, yearId)?.submission);

export const getHasStartedWithYear = (state: YearsRoot, yearId?: string): boolean =>
  hasStartedWithYear(getYear(state, yearId), getTasks(state, yearId));

export const getYearActionStatus = (state: YearsRoot, yearId?: string): YearActionStatus =>
  yearActionStatus(getYear(state, yearId), getTasks(state, yearId));

export const getWasSubmitted = (state: YearsRoot, yearId?: string): boolean =>
  getYear(state, yearId)?.status === 'sent';

export const getYearStatus = (state: YearsRoot, yearId?: string) => getYear(state, yearId)?.status;

export const getYearStatusOfLastDelivered = (state: YearsRoot, yearId?: string) =>
  getWasDeliveredBefore(state, yearId) ? 'sent' : getYearStatus(state, yearId);

/** The submit id of the given year (it used to answer for the active year whatever was asked). */
export const getSubmitId = (state: YearsRoot, yearId?: string): string | undefined =>
  getYear(state, yearId)?.submission?.id;

export const getSubmitIdOfLastDelivered = getSubmitId;

export const getRefund = (state: YearsRoot, yearId?: string) => getYear(state, yearId)?.refund;

export const getRefundOfLastDelivered = (state: YearsRoot, yearId?: string) => {
  const year = getYear(state, yearId);
  return year?.submission?.refund ?? year?.refund;
};

export const getCorrectedRefund = (state: YearsRoot, yearId?: string) => {
  const year = getYear(state, yearId);
  return year?.assessment?.refund ?? year?.submission?.refund ?? year?.refund;
};

export const getSubmissionDate = (state: YearsRoot, yearId?: string) => getYear(state, yearId)?.submission?.date;

export const getAssessmentDate = (state: YearsRoot, yearId?: string) => getYear(state, yearId)?.assessment?.date;

export const getTaxOfficeDone = (state: YearsRoot, yearId?: string): boolean =>
  Boolean(getYear(state, yearId)?.assessment);

export const getTaxOfficeTakingLongTime = (state: YearsRoot, yearId?: string): boolean =>
  getYear(state, yearId)?.submission?.longTaxProcessingDuration === true;

export const getHasRefundDiscrepancy = (state: YearsRoot, yearId?: string): boolean =>
  Boolean(getYear(state, yearId)?.assessment?.refundDiscrepancy);

export const getYearDone = (state: YearsRoot, yearId?: string): boolean =>
  getYear(state, yearId)?.assessment?.objectionPeriodExpired ?? false;

export const getPaymentStatus = (state: YearsRoot, yearId?: string) => getYear(state, yearId)?.paymentStatus;

export const getVastDocumentsStatus = (state: YearsRoot, yearId?: string) =>
  getYear(state, yearId)?.vastDocumentsStatus;

export const getLatestTaskContext = (state: YearsRoot): TaskContext => state.years.context;

export const getTaskContextYearId = (state: YearsRoot): string | undefined => state.years.context.yearId;

export const getActiveYearId = (state: YearsRoot): string | undefined => state.years.activeYearId;

export const getActiveYear = (state: YearsRoot): Year | undefined => getYear(state, state.years.activeYearId);

export const getFetchingYears = (state: YearsRoot) => state.years.fetchingYears;
