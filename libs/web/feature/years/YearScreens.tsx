// The screens behind the year routes: they load the route's year, keep the route in the right family
// and leave the task overview and the chats to the screens that show them.
import { useEffect } from 'react';
import { getLoggingProvider, useSelector } from '@quorvanta/util';
import { Spinner } from '@quorvanta/design-system';
import { useRouter } from '@quorvanta/web-hooks';
import {
  fetchYear,
  useFetchingYears,
  useYear,
  yearsSelectors,
  type FetchYearContext,
  type YearKind,
  type YearsRoot,
} from '@quorvanta/feature/years';
import { TaskChat, LegacyChat } from '@quorvanta/web-feature/chat';
import { useContextRequired } from './guards';
import { ANSWER_QUERY_KEY, useShowAnswer } from './answerLinks';
import { TaskOverview } from './overview/TaskOverview';
import { TaskTransitionFrame, useRevalidationBlocking } from './overview/TaskTransition';
import { TaskHeader } from './overview/TaskHeader';
import { useModernNavigator, useYearNavigator } from './navigation';

const useMappedYearId = (param: string | undefined, kind: YearKind) =>
  useSelector((state: YearsRoot) =>
    param === undefined ? undefined : yearsSelectors.getMappedYearId(state, param, kind),
  );

/** Loads the route's task-based year whenever the route names another one. */
function useRouteYear(kind: YearKind, context: FetchYearContext) {
  const { params } = useRouter();
  const param = kind === 'taskBased' ? params.yearId : params.id;
  const yearId = useMappedYearId(param, kind);
  useEffect(() => {
    if (yearId === undefined || kind !== 'taskBased') return;
    fetchYear(yearId, { context }).catch((error: unknown) => getLoggingProvider().logException(error));
  }, [yearId, kind, context]);
  return { param, yearId };
}

export function TaskOverviewScreen() {
  const { param, yearId } = useRouteYear('taskBased', 'year');
  useContextRequired('taskBased', param, `/steuerjahr/${param}`);
  if (!yearId || !param) return <Spinner />;
  return <TaskOverview yearId={yearId} param={param} />;
}

/**
 * The chat of a task. The route `/jahr/{yearId}/abschnitt/{yearId}` names the introduction by the
 * year's own id: it stands for the year's intro task, which the year's record tells once loaded.
 */
export function TaskChatScreen() {
  const { params, query } = useRouter();
  const { param, yearId } = useRouteYear('taskBased', 'task');
  useContextRequired('taskBased', param, `/steuerjahr/${param}`);
  const navigator = useModernNavigator();
  const standsForYear = params.taskId !== undefined && params.taskId === yearId;
  const introId = useSelector((state: YearsRoot) =>
    standsForYear ? yearsSelectors.getIntroTask(state, yearId)?.id : undefined,
  );
  const taskId = standsForYear ? introId : params.taskId;
  useShowAnswer(yearId, taskId, query.get(ANSWER_QUERY_KEY));
  useRevalidationBlocking(param);
  if (!param || !yearId || !taskId) return <Spinner />;
  const comingFrom = query.get('coming_from') ?? undefined;
  return (
    <TaskTransitionFrame
      yearId={yearId}
      taskId={taskId}
      param={param}
      header={<TaskHeader yearId={yearId} taskId={taskId} param={param} standsForYear={standsForYear} />}
    >
      <TaskChat
        key={`${yearId}/${taskId}`}
        yearId={yearId}
        taskId={taskId}
        comingFrom={comingFrom}
        onOverview={() => (standsForYear ? navigator.home() : navigator.year(param))}
        onTask={(next) => navigator.messages(param, next)}
      />
    </TaskTransitionFrame>
  );
}

export function LegacyChatScreen() {
  const { param } = useRouteYear('chatBased', 'year');
  useContextRequired('chatBased', param, `/jahr/${param}`);
  const activeYearId = useSelector(yearsSelectors.getActiveYearId);
  const yearId = useMappedYearId(param, 'chatBased') ?? activeYearId;
  const year = useYear(yearId);
  return <LegacyChat key={yearId} botId={yearId} title={year?.title ?? ''} />;
}

/** Opens the year the link names, or the home screen when no such year is loaded. Shows nothing. */
export function YearRedirectScreen() {
  const { params, replace } = useRouter();
  const fetchingYears = useFetchingYears();
  const yearId = useMappedYearId(params.id, 'taskBased');
  const known = useSelector((state: YearsRoot) => Boolean(yearsSelectors.getYear(state, yearId)));
  const openYear = useYearNavigator();
  useEffect(() => {
    if (params.id === undefined || fetchingYears === 'requested') return;
    if (!known || yearId === undefined) replace('/');
    else openYear(yearId).catch((error: unknown) => getLoggingProvider().logException(error));
  }, [params.id, fetchingYears, known, yearId, replace, openYear]);
  return null;
}
