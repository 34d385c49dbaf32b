// The task screen's frame: after a task's final message the chat stays two seconds, leaves upwards, and
// the transition content tells what was done and leads on; the route moves to the next task behind it,
// whose chat slides in when the user goes on. Also opens the blocking dialog when answers need an update.
import { useEffect, useReducer, useRef, useState, type ReactNode } from 'react';
import { Button } from '@quorvanta/design-system';
import { useAnimationDuration } from '@quorvanta/design-system';
import { useSelector, useTranslation } from '@quorvanta/util';
import { showDialog } from '@quorvanta/web-util';
import { useRouter } from '@quorvanta/web-hooks';
import { yearsEvents, yearsSelectors, type TaskOfYear, type YearsRoot } from '@quorvanta/feature/years';
import { RefundAmount } from '@quorvanta/web-feature/calculation';
import { useModernNavigator } from '../navigation';
import { TaskBlockingDialog } from './TaskBlockingDialog';
import { TaskSticker } from './TaskSticker';
import { initialTransition, stepTransition } from './transitionMachine';

/** The chat stays this long after the final message. */
export const TRANSITION_DELAY_MS = 2000;
export const TRANSITION_ZOOM_DURATION = 500;
export const TRANSITION_SLIDE_DURATION = 500;

/** The task after `taskId` when it exists in the year (and is another task). */
export function useTransitionTarget(yearId: string, taskId: string): TaskOfYear | undefined {
  return useSelector((state: YearsRoot) => {
    const next = yearsSelectors.getNextTask(state, yearId, taskId);
    return next && next.id !== taskId ? next : undefined;
  });
}

function TaskTransitionContent({
  yearId,
  finished,
  next,
  waitingForNext,
  onNext,
  onSubmit,
  onOverview,
}: {
  yearId: string;
  finished: TaskOfYear | undefined;
  next: TaskOfYear | undefined;
  waitingForNext: boolean;
  onNext(): void;
  onSubmit(): void;
  onOverview(): void;
}) {
  const t = useTranslation().useTaskTransitionData;
  const refund = useSelector((state: YearsRoot) => yearsSelectors.getRefund(state, yearId)) ?? 0;
  const ready = useSelector((state: YearsRoot) => yearsSelectors.getReadyForSubmission(state, yearId, finished?.id));
  return (
    <div className="qv-transition__content" role="status">
      {finished ? <TaskSticker task={finished} size="large" variant="filled" /> : null}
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

/** The task's progress from its last answer, as a thin bar along the top of the chat. */
function TaskProgress({ value, label }: { value: number; label: string }) {
  const percent = Math.round(Math.min(1, Math.max(0, value)) * 100);
  return (
    <div
      className="qv-task-progress"
      role="progressbar"
      aria-label={label}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={percent}
    >
      <span style={{ width: `${percent}%` }} />
    </div>
  );
}

export function TaskTransitionFrame({
  yearId,
  taskId,
  param,
  children,
}: {
  yearId: string;
  taskId: string;
  param: string;
  children: ReactNode;
}) {
  const [machine, send] = useReducer(stepTransition, initialTransition);
  const [finishedId, setFinishedId] = useState<string | undefined>(undefined);
  const fromId = finishedId ?? taskId;
  const target = useTransitionTarget(yearId, fromId);
  const finished = useSelector((state: YearsRoot) => yearsSelectors.getTask(state, yearId, fromId));
  const router = useRouter();
  const navigator = useModernNavigator();
  const leaveMs = useAnimationDuration(TRANSITION_ZOOM_DURATION + TRANSITION_SLIDE_DURATION);
  const enterMs = useAnimationDuration(TRANSITION_SLIDE_DURATION * 2);
  const taskRef = useRef(taskId);
  // A task change the transition did not make (the chat's own button) calls the transition off.
  useEffect(() => {
    if (taskRef.current !== taskId) send({ type: 'leftElsewhere' });
    taskRef.current = taskId;
  }, [taskId]);

  useEffect(
    () =>
      yearsEvents.on('task.final', () => {
        setFinishedId(taskRef.current);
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
    if (!machine.switched || !target || !finishedId || taskId === target.id) return;
    router.replace({
      pattern: '/jahr/[yearId]/abschnitt/[taskId]',
      params: { yearId: param, taskId: target.id },
      query: { coming_from: finishedId },
    });
  }, [machine.switched, target, finishedId, taskId, param, router]);
  useEffect(() => {
    if (machine.state === 'waiting') setFinishedId(undefined);
  }, [machine.state]);

  const progress = useSelector((state: YearsRoot) => yearsSelectors.getTaskProgress(state, yearId, taskId));
  const showsContent = machine.state.startsWith('transition.');
  return (
    <div
      className={`qv-transition qv-transition--${machine.state.replace(/\./g, '-')}`}
      data-transition={machine.state}
    >
      {showsContent ? (
        <TaskTransitionContent
          yearId={yearId}
          finished={finished}
          next={target}
          waitingForNext={machine.state === 'transition.waiting.years'}
          onNext={() => send({ type: 'next' })}
          onSubmit={() => router.push({ pattern: '/jahr/[yearId]/abschluss', params: { yearId: param } })}
          onOverview={() => navigator.year(param)}
        />
      ) : null}
      <div
        className="qv-transition__chat"
        inert={showsContent && machine.state !== 'transition.new' ? true : undefined}
      >
        <TaskProgress value={progress} label={finished?.title ?? ''} />
        {children}
      </div>
    </div>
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
