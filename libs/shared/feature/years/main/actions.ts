// Operations of the years slice: loading years, one year, restarting a year, the task context and
// the help texts of task messages.
import { isAuthenticated } from '@quorvanta/api';
import { cached } from '@quorvanta/util';
import type { MessageInfo } from '@quorvanta/feature/chat';
import {
  fetchYearRequested,
  fetchYearsDiscarded,
  fetchYearsFailed,
  fetchYearsRequested,
  fetchYearsSucceeded,
  fetchYearSucceeded,
  restartYearSucceeded,
  updateMessageInfoV2,
  updateTaskContextAction,
  type FetchYearContext,
} from '../state/yearsState';
import type { TaskContext, YearResponse, YearsResponse } from '../types/year';
import { getYearsServices } from './services';
import type { YearsAsyncAction, YearsRoot } from './yearsRoot';

type Dispatch = Parameters<YearsAsyncAction>[0];

/** The signed-in user's account state as the profile slice holds it. */
export function isSignedIn(state: YearsRoot): boolean {
  const user = (state.user as { user?: { state?: string } } | undefined)?.user;
  return isAuthenticated({ state: user?.state ?? '' });
}

/** More than one year belongs to an account; an anonymous user has only the introductory year. */
const fitsSignIn = (answer: YearsResponse, signedIn: boolean) => answer.years.length > 1 === signedIn;

const yearsRun = cached(
  async (includeVariants: boolean, dispatch: Dispatch, getState: () => YearsRoot): Promise<YearsResponse> => {
    const previous = getState().years.fetchingYears;
    dispatch(fetchYearsRequested());
    let answer: YearsResponse;
    try {
      answer = await getYearsServices().api.fetchYears(includeVariants);
    } catch (error) {
      dispatch(fetchYearsFailed());
      throw error;
    }
    // The user signed in or out while the list was loading: it belongs to the other account.
    if (!fitsSignIn(answer, isSignedIn(getState()))) dispatch(fetchYearsDiscarded({ previous }));
    else dispatch(fetchYearsSucceeded({ years: answer.years, activeYearId: answer.activeYearId }));
    return answer;
  },
  (includeVariants) => String(includeVariants),
);

/** Loads the years list; concurrent calls with the same flag share one request. */
export const fetchYears =
  (includeVariants: boolean): YearsAsyncAction<YearsResponse> =>
  (dispatch, getState) =>
    yearsRun.get()(includeVariants, dispatch, getState);

/** The years list with the "includeVariants" feature flag. */
export const fetchYearsWithFlags = (): YearsAsyncAction<YearsResponse> => (dispatch, getState) =>
  dispatch(fetchYears(getState().debug.featureFlags.includeVariants));

const yearRun = cached(
  async (yearId: string, context: FetchYearContext | undefined, dispatch: Dispatch): Promise<YearResponse> => {
    dispatch(fetchYearRequested({ yearId }));
    const answer = await getYearsServices().api.fetchYear(yearId);
    dispatch(fetchYearSucceeded({ year: answer.year, context }));
    return answer;
  },
  (yearId) => yearId,
);

/** Makes the year active and loads it with its tasks; concurrent calls for one year share one request. */
export const fetchYear =
  (yearId: string, options: { context?: FetchYearContext } = {}): YearsAsyncAction<YearResponse> =>
  (dispatch) =>
    yearRun.get()(yearId, options.context, dispatch);

export const restartYear =
  (yearId: string): YearsAsyncAction =>
  async (dispatch) => {
    const answer = await getYearsServices().api.restartYear(yearId);
    dispatch(restartYearSucceeded({ ...answer, yearId }));
  };

/** Called on every route change with the route's year (mapped to a task-based year) and task. */
export const updateTaskContext = (context: TaskContext) => updateTaskContextAction(context);

/** Loads and stores the help text of a task message; nothing happens for a message without `helpId`. */
export const fetchMessageInfo =
  (yearId: string, taskId: string, messageId: string): YearsAsyncAction<MessageInfo | undefined> =>
  async (dispatch, getState) => {
    const message = getState().years.yearIndex[yearId]?.taskIndex[taskId]?.messageIndex[messageId];
    const helpId = message?.message?.helpId;
    if (!message || !helpId) return undefined;
    const info = await getYearsServices().fetchMessageInfo(helpId);
    if (info) dispatch(updateMessageInfoV2({ yearId, taskId, messageId, info }));
    return info;
  };
