// The panel at the bottom of the overview with the done tasks: closed (header only), half (with the
// summary) or open (everything, scrolling). A pointer opens it to half by hovering; the header's button
// opens and closes it, on touch it cycles through the three states.
import { useEffect, useRef, useState, type PointerEvent } from 'react';
import { Button } from '@quorvanta/design-system';
import { useSelector, useTranslation } from '@quorvanta/util';
import {
  canSubmitYear,
  completedTasks,
  motivation,
  yearsSelectors,
  type TaskOfYear,
  type YearsRoot,
} from '@quorvanta/feature/years';
import { RefundAmount } from '@quorvanta/web-feature/calculation';
import { TaskCard } from './TaskCard';
import { TaskSticker } from './TaskSticker';

export type SheetState = 'closed' | 'half' | 'open';

const CYCLE: Record<SheetState, SheetState> = { closed: 'half', half: 'open', open: 'closed' };

export interface CompletedTasksSheetProps {
  yearId: string;
  tasks: TaskOfYear[];
  onOpenTask(task: TaskOfYear): void;
  onSubmit(): void;
  onCalculation?(): void;
}

export function CompletedTasksSheet({ yearId, tasks, onOpenTask, onSubmit, onCalculation }: CompletedTasksSheetProps) {
  const t = useTranslation().CompletedTasks;
  const [state, setState] = useState<SheetState>('closed');
  const touch = useRef(false);
  const panel = useRef<HTMLElement>(null);
  const status = useSelector((root: YearsRoot) => yearsSelectors.getYearActionStatus(root, yearId));
  const refund = useSelector((root: YearsRoot) => yearsSelectors.getRefund(root, yearId)) ?? 0;
  const done = completedTasks(tasks);
  const submittable = canSubmitYear(status);
  const progressTasks = tasks.filter((task) => task.priority === 'required' || task.priority === 'recommended');
  const optional = tasks.filter((task) => task.priority === 'optional');
  const line = motivation(status, tasks);
  const usable = done.length > 0;

  useEffect(() => {
    if (state !== 'open') panel.current?.scrollTo?.({ top: 0 });
    if (state === 'closed') return undefined;
    const outside = (event: MouseEvent) => {
      if (panel.current && !panel.current.contains(event.target as Node)) setState('closed');
    };
    document.addEventListener('mousedown', outside);
    return () => document.removeEventListener('mousedown', outside);
  }, [state]);

  const pointer = (event: PointerEvent) => {
    touch.current = event.pointerType === 'touch';
  };
  const pressHeader = () => {
    if (!usable) return;
    if (touch.current) setState((was) => CYCLE[was]);
    else setState((was) => (was === 'open' ? 'closed' : 'open'));
  };

  return (
    <aside
      ref={panel}
      className={`qv-sheet qv-sheet--${state}`}
      aria-label={t.headerLabel()}
      onPointerEnter={(event) => {
        if (event.pointerType === 'mouse' && usable && !submittable && state === 'closed') setState('half');
      }}
      onPointerLeave={(event) => {
        if (event.pointerType === 'mouse' && state === 'half') setState('closed');
      }}
    >
      <div className="qv-sheet__header">
        <button
          type="button"
          className="qv-sheet__toggle"
          aria-expanded={state !== 'closed'}
          disabled={!usable}
          onPointerDown={pointer}
          onClick={pressHeader}
        >
          <span className="qv-sheet__count">{done.length}</span>
          <span className="qv-sheet__label">{t.headerLabel()}</span>
          {submittable ? null : (
            <span className={`qv-sheet__arrow${state === 'open' ? ' qv-sheet__arrow--down' : ''}`} aria-hidden="true">
              ⌃
            </span>
          )}
        </button>
        {submittable ? (
          <Button size="small" variant="success" onClick={onSubmit}>
            {`🎉 ${t.headerCta()}`}
          </Button>
        ) : null}
      </div>
      {state === 'closed' ? null : (
        <div className="qv-sheet__body">
          <div
            className="qv-sheet__summary"
            onClick={() => {
              if (state === 'half') setState('open');
            }}
          >
            <div className="qv-sheet__summary-row">
              <span>{t.summaryRefund()}</span>
              {onCalculation ? (
                <button type="button" className="qv-refund-button" onClick={onCalculation}>
                  <RefundAmount value={refund} />
                </button>
              ) : (
                <RefundAmount value={refund} />
              )}
            </div>
            <div className="qv-sheet__summary-row">
              <span>{t.summaryProgress()}</span>
              <span className="qv-sheet__stickers">
                {progressTasks.map((task) => (
                  <TaskSticker key={task.id} task={task} variant={task.status === 'done' ? 'filled' : 'empty'} />
                ))}
              </span>
            </div>
            {optional.length ? (
              <div className="qv-sheet__summary-row">
                <span>{t.summaryBonusTasks()}</span>
                <span className="qv-sheet__stickers">
                  {optional
                    .filter((task) => task.status === 'done')
                    .map((task) => (
                      <TaskSticker key={task.id} task={task} variant="optional" />
                    ))}
                </span>
              </div>
            ) : null}
            {line ? <p className="qv-sheet__motivation">{t[line.key](line.count ?? 0)}</p> : null}
          </div>
          {state === 'open' ? (
            <div className="qv-task-grid">
              {done.map((task) => (
                <TaskCard key={task.id} task={task} onOpen={onOpenTask} onIntroduce={onOpenTask} />
              ))}
            </div>
          ) : null}
          {state === 'open' && submittable ? (
            <div className="qv-sheet__footer">
              <Button onClick={onSubmit}>{t.footerButton()}</Button>
            </div>
          ) : null}
        </div>
      )}
    </aside>
  );
}
