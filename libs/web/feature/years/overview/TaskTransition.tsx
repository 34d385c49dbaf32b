// The task screen's frame: after a task's final message the chat stays two seconds, leaves upwards, and
// the transition content tells what was done and leads on; the route moves to the next task behind it,
// whose chat slides in when the user goes on. Also opens the blocking dialog when answers need an update.
import { useEffect, useMemo, useReducer, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { Button } from '@quorvanta/design-system';
import { useAnimationDuration } from '@quorvanta/design-system';
import { getState, useSelector, useTranslation } from '@quorvanta/util';
import { showDialog } from '@quorvanta/web-util';
import { useHotkeyScopes, useRouter } from '@quorvanta/web-hooks';
import type { MessageOfTask } from '@quorvanta/feature/chat';
import {
  changeBotTargetOf,
  yearsEvents,
  yearsSelectors,
  type TaskOfYear,
  type YearsRoot,
} from '@quorvanta/feature/years';
import { RefundAmount } from '@quorvanta/web-feature/calculation';
import { useModernNavigator } from '../navigation';
import { IntroTransitionContent } from './IntroTransition';
import { useTransitionKeys } from './transitionKeys';
import { TaskBlockingDialog } from './TaskBlockingDialog';
import { TransitionStateContext } from './TaskHeader';
import { TaskSticker } from './TaskSticker';
import { initialTransition, stepTransition } from './transitionMachine';

/** The chat stays this long after the final message. */
export const TRANSITION_DELAY_MS = 2000;
export const TRANSITION_ZOOM_DURATION = 500;
export const TRANSITION_SLIDE_DURATION = 500;

export interface TransitionTarget {
  yearId: string;
  task: TaskOfYear;
  /** The finished task, when the target lies in another year. */
  comingFrom?: string;
}

/**
 * Where the task leads: the intro task of the year its latest "client-change-bot" action names, else
 * the task after it. While that year is still loading there is no target yet, so that the transition
 * waits for it instead of going on in the old year; a legacy year is no task target at all.
 */
export function useTransitionTarget(yearId: string, taskId: string): TransitionTarget | undefined {
  const changeBot = useSelector((state: YearsRoot) => yearsSelectors.getTaskChangeBotTarget(state, yearId, taskId));
  const otherYearId = changeBot && !changeBot.legacy ? changeBot.yearId : undefined;
  const otherYearLoaded = useSelector(
    (state: YearsRoot) => otherYearId !== undefined && yearsSelectors.getTasks(state, otherYearId).length > 0,
  );
  const intro = useSelector((state: YearsRoot) => yearsSelectors.getIntroTask(state, otherYearId));
  const next = useSelector((state: YearsRoot) => {
    const task = yearsSelectors.getNextTask(state, yearId, taskId);
    return task && task.id !== taskId ? task : undefined;
  });
  const toLegacy = Boolean(changeBot && !otherYearId);
  return useMemo(() => {
    // A legacy year is opened by the intro transition's own button, never by switching the task.
    if (toLegacy) return undefined;
    if (otherYearId && intro && intro.id !== taskId) return { yearId: otherYearId, task: intro, comingFrom: taskId };
    if (otherYearId && !otherYearLoaded) return undefined;
    return next && { yearId, task: next };
  }, [toLegacy, otherYearId, otherYearLoaded, intro, next, yearId, taskId]);
}

/** The intro transition follows a task whose messages move on to another year; the task transition any other. */
export function transitionKind(messages: readonly MessageOfTask[]): 'intro' | 'task' {
  return changeBotTargetOf(messages) ? 'intro' : 'task';
}

function TaskTransitionContent({
  yearId,
  finished,
  next,
  waitingForNext,
  chatGone,
  onNext,
  onSubmit,
  onOverview,
}: {
  yearId: string;
  finished: TaskOfYear | undefined;
  next: TaskOfYear | undefined;
  waitingForNext: boolean;
  /** The old chat has left: the sticker springs to its full size. */
  chatGone: boolean;
  onNext(): void;
  onSubmit(): void;
  onOverview(): void;
}) {
  const t = useTranslation().useTaskTransitionData;
  const refund = useSelector((state: YearsRoot) => yearsSelectors.getRefund(state, yearId)) ?? 0;
  const ready = useSelector((state: YearsRoot) => yearsSelectors.getReadyForSubmission(state, yearId, finished?.id));
  useTransitionKeys(() => {
    if (!ready && next) onNext();
  });
  return (
    <div className="qv-transition__content" role="status">
      {finished ? (
        <span className="qv-transition__sticker" data-sprung={chatGone}>
          <TaskSticker task={finished} size="large" variant="filled" />
        </span>
      ) : null}
      <div className="qv-transition__texts">
        <p className="qv-transition__done">{t.done(finished?.title ?? '')}</p>
        {refund > 0 ? (
          <p className="qv-transition__refund">
            <span>{ready ? t.expectedRefund() : t.currentRefund()}</span> <RefundAmount value={refund} />
          </p>
        ) : null}
        {ready ? <p className="qv-transition__ready">{t.readyForSubmission()}</p> : null}
      </div>
      <div className="qv-transition__buttons">
        {!ready && next ? (
          // Enter belongs to the transition while it is shown.
          <Button light loading={waitingForNext} onClick={onNext} autoFocus>
            {t.next(next.title)}
          </Button>
        ) : null}
        {ready ? (
          <Button light onClick={onSubmit}>
            {t.submit()}
          </Button>
        ) : null}
        <Button light priority="tertiary" onClick={onOverview}>
          {t.toOverview()}
        </Button>
      </div>
    </div>
  );
}

/** The task whose end started the transition; kept while the route moves on. */
interface FinishedTask {
  yearId: string;
  taskId: string;
  kind: 'intro' | 'task';
}

export function TaskTransitionFrame({
  yearId,
  taskId,
  param,
  header,
  children,
}: {
  yearId: string;
  taskId: string;
  param: string;
  /** Moves with the transition, which it learns from `TransitionStateContext`. */
  header: ReactNode;
  children: ReactNode;
}) {
  const [machine, send] = useReducer(stepTransition, initialTransition);
  const [finishedTask, setFinishedTask] = useState<FinishedTask | undefined>(undefined);
  const from = finishedTask ?? { yearId, taskId };
  const target = useTransitionTarget(from.yearId, from.taskId);
  const targetParam = useSelector((state: YearsRoot) =>
    target ? yearsSelectors.getYearParam(state, target.yearId) : undefined,
  );
  const changeBot = useSelector((state: YearsRoot) =>
    yearsSelectors.getTaskChangeBotTarget(state, from.yearId, from.taskId),
  );
  const finished = useSelector((state: YearsRoot) => yearsSelectors.getTask(state, from.yearId, from.taskId));
  const router = useRouter();
  const navigator = useModernNavigator();
  const zoomMs = useAnimationDuration(TRANSITION_ZOOM_DURATION);
  const slideMs = useAnimationDuration(TRANSITION_SLIDE_DURATION);
  const leaveMs = zoomMs + slideMs;
  const enterMs = slideMs * 2;
  const routeRef = useRef({ yearId, taskId });
  // A task change the transition did not make (the chat's own button) calls the transition off.
  useEffect(() => {
    if (routeRef.current.taskId !== taskId) send({ type: 'leftElsewhere' });
    routeRef.current = { yearId, taskId };
  }, [yearId, taskId]);

  useEffect(
    () =>
      yearsEvents.on('task.final', () => {
        const route = routeRef.current;
        // Which content follows is decided once, by the messages the task ended with.
        const kind = transitionKind(yearsSelectors.getTaskMessages(getState<YearsRoot>(), route.yearId, route.taskId));
        setFinishedTask({ ...route, kind });
        send({ type: 'final' });
      }),
    [],
  );
  useEffect(() => {
    if (target) send({ type: 'canSwitch' });
  }, [target, machine.state]);
  const state = machine.state;
  useEffect(() => {
    const timers: Partial<Record<typeof state, [number, 'delayOver' | 'oldLeft' | 'newArrived']>> = {
      waitingForTransition: [TRANSITION_DELAY_MS, 'delayOver'],
      'transition.old': [leaveMs, 'oldLeft'],
      'transition.new': [enterMs, 'newArrived'],
    };
    const timer = timers[state];
    if (!timer) return undefined;
    const handle = setTimeout(() => send({ type: timer[1] }), timer[0]);
    return () => clearTimeout(handle);
  }, [state, leaveMs, enterMs]);
  // Moves the route to the target once per transition; the new chat loads behind the content.
  useEffect(() => {
    if (!machine.switched || !target || !targetParam || !finishedTask) return;
    if (yearId === target.yearId && taskId === target.task.id) return;
    router.replace({
      pattern: '/jahr/[yearId]/abschnitt/[taskId]',
      params: { yearId: targetParam, taskId: target.task.id },
      query: { coming_from: target.comingFrom ?? finishedTask.taskId },
    });
  }, [machine.switched, target, targetParam, finishedTask, yearId, taskId, router]);
  useEffect(() => {
    if (machine.state === 'waiting') setFinishedTask(undefined);
  }, [machine.state]);

  const showsContent = machine.state.startsWith('transition.');
  // The chat's shortcuts rest while the transition has the keys.
  const { enableScope, disableScope } = useHotkeyScopes();
  useEffect(() => {
    if (!showsContent) return undefined;
    disableScope('chat');
    enableScope('task-transition');
    return () => {
      disableScope('task-transition');
      enableScope('chat');
    };
  }, [showsContent, enableScope, disableScope]);
  const waitingForNext = machine.state === 'transition.waiting.years';
  let content: ReactNode = null;
  if (showsContent && finishedTask?.kind === 'intro')
    content = (
      <IntroTransitionContent
        target={changeBot}
        waitingForNext={waitingForNext}
        entering={machine.state === 'transition.new'}
        onNext={() => send({ type: 'next' })}
        onLegacyYear={(id) => router.replace({ pattern: '/steuerjahr/[id]', params: { id } })}
      />
    );
  else if (showsContent)
    content = (
      <TaskTransitionContent
        yearId={from.yearId}
        finished={finished}
        next={target?.task}
        waitingForNext={waitingForNext}
        chatGone={machine.state !== 'transition.old'}
        onNext={() => send({ type: 'next' })}
        onSubmit={() => router.push({ pattern: '/jahr/[yearId]/abschluss', params: { yearId: param } })}
        onOverview={() => navigator.year(param)}
      />
    );
  return (
    <TransitionStateContext.Provider value={machine.state}>
      <div
        className={`qv-transition qv-transition--${machine.state.replace(/\./g, '-')}`}
        data-transition={machine.state}
        style={{ '--qv-transition-zoom': `${zoomMs}ms`, '--qv-transition-slide': `${slideMs}ms` } as CSSProperties}
      >
        {header}
        {content}
        <div
          className="qv-transition__chat"
          inert={showsContent && machine.state !== 'transition.new' ? true : undefined}
        >
          {children}
        </div>
      </div>
    </TransitionStateContext.Provider>
  );
}

/** Opens the blocking dialog when an edit or a task reset made other tasks need an update. */
export function useRevalidationBlocking(param: string | undefined) {
  const navigator = useModernNavigator();
  useEffect(
    () =>
      yearsEvents.on('task.revalidation', ({ reason }) => {
        if (param) void showDialog(<TaskBlockingDialog reason={reason} onOverview={() => navigator.year(param)} />);
      }),
    [param, navigator],
  );
}
