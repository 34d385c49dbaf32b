// The screens behind the year routes: they load the route's year, keep the route in the right family
// and leave the task overview and the chats to the screens that show them.
import { useEffect } from 'react';
import { getLoggingProvider, useSelector, useTranslation } from '@quorvanta/util';
import { Button, Spinner } from '@quorvanta/design-system';
import { useRouter } from '@quorvanta/web-hooks';
import {
  fetchYear,
  useFetchingYears,
  useTasks,
  useYear,
  yearsSelectors,
  type FetchYearContext,
  type YearKind,
  type YearsRoot,
} from '@quorvanta/feature/years';
import { TaskChat, LegacyChat } from '@quorvanta/web-feature/chat';
import { useContextRequired } from './guards';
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
  const year = useYear(yearId);
  const tasks = useTasks(yearId);
  const navigator = useModernNavigator();
  const router = useRouter();
  const t = useTranslation().QuestionsDone;
  const ready = useSelector((state: YearsRoot) => yearsSelectors.getReadyForSubmission(state, yearId));
  if (!year || !param) return <Spinner />;
  return (
    <main>
      <h1>{year.title}</h1>
      {ready ? (
        <Button onClick={() => router.push({ pattern: '/jahr/[yearId]/abschluss', params: { yearId: param } })}>
          {t.toReview()}
        </Button>
      ) : null}
      <ul>
        {tasks.map((task) => (
          <li key={task.id}>
            <Button priority="tertiary" onClick={() => navigator.messages(param, task.id)}>
              {task.title}
            </Button>
          </li>
        ))}
      </ul>
    </main>
  );
}

export function TaskChatScreen() {
  const { params, search } = useRouter();
  const { param, yearId } = useRouteYear('taskBased', 'task');
  useContextRequired('taskBased', param, `/steuerjahr/${param}`);
  const navigator = useModernNavigator();
  const taskId = params.taskId;
  if (!param || !yearId || !taskId) return <Spinner />;
  const comingFrom = new URLSearchParams(search).get('coming_from') ?? undefined;
  return (
    <TaskChat
      key={`${yearId}/${taskId}`}
      yearId={yearId}
      taskId={taskId}
      comingFrom={comingFrom}
      onOverview={() => navigator.year(param)}
      onTask={(next) => navigator.messages(param, next)}
    />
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
