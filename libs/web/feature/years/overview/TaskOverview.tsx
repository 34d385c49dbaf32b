// The overview of a task-based year: the refund, what to do next, the open tasks by section and the
// completed-tasks sheet.
import { useState } from 'react';
import { Button, Spinner } from '@quorvanta/design-system';
import { useSelector, useTranslation } from '@quorvanta/util';
import { showDialog } from '@quorvanta/web-util';
import { useRouter } from '@quorvanta/web-hooks';
import {
  OPTIONAL_TASKS_COLLAPSED,
  tasksSections,
  useTasks,
  useYear,
  yearsSelectors,
  type TaskOfYear,
  type TaskSectionKind,
  type YearsRoot,
} from '@quorvanta/feature/years';
import { RefundAmount, useOpenCalculation } from '@quorvanta/web-feature/calculation';
import { useModernNavigator } from '../navigation';
import { CompletedTasksSheet } from './CompletedTasksSheet';
import { TaskCard } from './TaskCard';
import { TaskInfoDialog } from './TaskInfoDialog';
import { TasksContextMenu } from './TasksContextMenu';
import { TasksStatusCard } from './TasksStatusCard';

const SECTION_LOOK: Record<
  TaskSectionKind,
  { icon: string; title: 'revalidationTasks' | 'wipTasks' | 'requiredAndRecommendedTasks' | 'optionalTasks' }
> = {
  revalidation: { icon: '⚠', title: 'revalidationTasks' },
  wip: { icon: '◷', title: 'wipTasks' },
  requiredAndRecommended: { icon: '○', title: 'requiredAndRecommendedTasks' },
  optional: { icon: '⊕', title: 'optionalTasks' },
};

function TaskSectionView({
  kind,
  tasks,
  onOpen,
  onIntroduce,
}: {
  kind: TaskSectionKind;
  tasks: TaskOfYear[];
  onOpen(task: TaskOfYear): void;
  onIntroduce(task: TaskOfYear, from?: DOMRect): void;
}) {
  const t = useTranslation().Year;
  const [expanded, setExpanded] = useState(false);
  const look = SECTION_LOOK[kind];
  const collapsible = kind === 'optional' && tasks.length > OPTIONAL_TASKS_COLLAPSED;
  const shown = collapsible && !expanded ? tasks.slice(0, OPTIONAL_TASKS_COLLAPSED) : tasks;
  const titleId = `qv-section-${kind}`;
  return (
    <section className={`qv-task-section qv-task-section--${kind}`} aria-labelledby={titleId} data-section={kind}>
      <h2 id={titleId} className="qv-task-section__title">
        <span aria-hidden="true" className="qv-task-section__icon">
          {look.icon}
        </span>
        {t[look.title]()}
      </h2>
      {kind === 'optional' ? <p className="qv-task-section__description">{t.optionalTasksDescription()}</p> : null}
      <div className="qv-task-grid">
        {shown.map((task) => (
          <TaskCard key={task.id} task={task} onOpen={onOpen} onIntroduce={onIntroduce} />
        ))}
      </div>
      {collapsible ? (
        <Button priority="tertiary" size="small" onClick={() => setExpanded((was) => !was)}>
          {expanded ? t.showLess() : t.showMore()}
        </Button>
      ) : null}
    </section>
  );
}

export function TaskOverview({ yearId, param }: { yearId: string; param: string }) {
  const t = useTranslation().Year;
  const year = useYear(yearId);
  const tasks = useTasks(yearId);
  const allDone = useSelector((state: YearsRoot) => yearsSelectors.getAllTasksDone(state, yearId));
  const navigator = useModernNavigator();
  const router = useRouter();
  const openCalculation = useOpenCalculation();
  if (!year || tasks.length === 0) return <Spinner />;

  const onCalculation = openCalculation ? () => openCalculation(yearId) : undefined;
  const openTask = (task: TaskOfYear) => navigator.messages(param, task.id);
  const introduce = (task: TaskOfYear, from?: DOMRect) =>
    void showDialog(<TaskInfoDialog task={task} from={from} onStart={() => navigator.messages(param, task.id)} />);
  const intro = tasks.find((task) => task.intro);
  const refund = (
    <>
      <RefundAmount value={year.refund} />
      <span className="qv-overview__refund-label">{year.refund < 0 ? t.backPay() : t.refund()}</span>
    </>
  );

  return (
    <div className="qv-overview">
      <header className="qv-overview__header">
        <Button priority="tertiary" size="small" onClick={() => router.push('/')}>
          ← <span className="qv-visually-hidden">{t.back()}</span>
        </Button>
        <TasksContextMenu yearId={yearId} onCalculation={onCalculation} />
      </header>
      <main className="qv-overview__main">
        <h1 className="qv-overview__headline">{t.headline()}</h1>
        <div className="qv-overview__cards">
          <div className="qv-overview__card qv-overview__year">
            <span className="qv-overview__year-number">{year.year}</span>
            <span className="qv-overview__card-label">{t.taxYear()}</span>
          </div>
          {year.status === 'unsupported' ? (
            <div className="qv-overview__card qv-overview__unsupported" role="note">
              <span aria-hidden="true">🙅</span>
              <h2>{t.unsupportedHeadline()}</h2>
              <p>{t.unsupportedDescription(intro?.title ?? '')}</p>
            </div>
          ) : onCalculation ? (
            <button type="button" className="qv-overview__card qv-overview__refund" onClick={onCalculation}>
              {refund}
            </button>
          ) : (
            <div className="qv-overview__card qv-overview__refund">{refund}</div>
          )}
        </div>
        <TasksStatusCard yearId={yearId} />
        {tasksSections(tasks).map((section) => (
          <TaskSectionView
            key={section.kind}
            kind={section.kind}
            tasks={section.tasks}
            onOpen={openTask}
            onIntroduce={introduce}
          />
        ))}
        {allDone ? (
          <div className="qv-overview__done">
            <span aria-hidden="true">🏆</span>
            <p>{t.everythingDone()}</p>
          </div>
        ) : null}
        <div className="qv-overview__sheet-spacer" />
      </main>
      <CompletedTasksSheet
        yearId={yearId}
        tasks={tasks}
        onOpenTask={openTask}
        onCalculation={onCalculation}
        onSubmit={() => router.push({ pattern: '/jahr/[yearId]/abschluss', params: { yearId: param } })}
      />
    </div>
  );
}
