// The quick check's findings: the list of hints and tips, and one finding with the tasks it refers to.
import { useEffect } from 'react';
import { useSelector, useTranslation } from '@quorvanta/util';
import { switchBot } from '@quorvanta/sdk';
import {
  plausibilityCheck,
  plausibilityCheckDisplay,
  usePlausibilityCheck,
  type PlausibilityCheckIssue,
} from '@quorvanta/feature/submission';
import { useDebug } from '@quorvanta/feature/ui';
import {
  useActiveYearId,
  useTasks,
  useYear,
  yearsSelectors,
  type TaskOfYear,
  type YearsRoot,
} from '@quorvanta/feature/years';
import { TaskSticker } from '@quorvanta/web-feature/years';
import { Button, ContentDialog } from '@quorvanta/design-system';
import { closeAllDialogs, showDialog } from '@quorvanta/web-util';
import { useRouter } from '@quorvanta/web-hooks';
import { CheckMascot } from './CheckMascot';
import { BetaTag, useCheckStatusText } from './PlausibilityCheckCard';

export function PlausibilityCheckResultDialog({ yearId }: { yearId: string }) {
  const t = useTranslation().PlausibilityCheck;
  const check = usePlausibilityCheck(yearId);
  const debug = useDebug();
  const missing = check === undefined;
  useEffect(() => {
    if (missing) void plausibilityCheck(yearId);
  }, [missing, yearId]);
  const display = plausibilityCheckDisplay(check);
  const text = useCheckStatusText(display);
  const open = (issue: PlausibilityCheckIssue, hint: boolean) =>
    void showDialog(<PlausibilityCheckIssueDialog yearId={yearId} issue={issue} hint={hint} />);
  const section = (issues: PlausibilityCheckIssue[], hint: boolean) => (
    <section className="qv-check-findings" aria-label={hint ? t.hintsLabel() : t.tipsLabel()}>
      <h3>
        <span className={`qv-check-count qv-check-count--${hint ? 'warning' : 'success'}`}>{issues.length}</span>{' '}
        {hint ? t.hintsLabel() : t.tipsLabel()}
      </h3>
      <ul>
        {issues.map((issue, index) => (
          <li key={index}>
            <button type="button" className="qv-check-finding" onClick={() => open(issue, hint)}>
              {hint ? (
                <span className="qv-check-finding__icon" aria-hidden="true">
                  ⚠
                </span>
              ) : null}
              <span className="qv-check-finding__title">{issue.title}</span>
              <span aria-hidden="true">›</span>
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
  return (
    <ContentDialog title={t.checkLabel()} preventAccidentalClose autoFocus>
      <div className="qv-check-dialog">
        <BetaTag />
        <p className="qv-check-dialog__status">
          <CheckMascot display={display} size={56} />
          <span aria-live="polite">{text}</span>
        </p>
        {display.hasHints ? section(check!.hints, true) : null}
        {display.hasTips ? section(check!.tips, false) : null}
        <div className="qv-flow__actions">
          {debug ? (
            <Button
              priority="secondary"
              disabled={display.status === 'pending'}
              onClick={() => void plausibilityCheck(yearId)}
            >
              {t.refresh()}
            </Button>
          ) : null}
          <Button onClick={closeAllDialogs}>{t.next()}</Button>
        </div>
      </div>
    </ContentDialog>
  );
}

export function PlausibilityCheckIssueDialog({
  yearId,
  issue,
  hint,
}: {
  yearId: string;
  issue: PlausibilityCheckIssue;
  hint: boolean;
}) {
  const t = useTranslation().PlausibilityCheck;
  const router = useRouter();
  const year = useYear(yearId);
  const tasks = useTasks(yearId);
  const activeYearId = useActiveYearId();
  const param = useSelector((state: YearsRoot) => yearsSelectors.getYearParam(state, yearId));
  const openTask = (taskId: string) => {
    closeAllDialogs();
    router.replace({ pattern: '/jahr/[yearId]/abschnitt/[taskId]', params: { yearId: param, taskId } });
  };
  const openChat = () => {
    closeAllDialogs();
    if (activeYearId !== yearId) void switchBot(yearId);
    router.replace({ pattern: '/steuerjahr/[id]', params: { id: param } });
  };
  return (
    <ContentDialog title={issue.title} autoFocus>
      <div className="qv-check-dialog">
        <p className="qv-check-dialog__status">
          {hint ? (
            <span className="qv-check-finding__icon" aria-hidden="true">
              ⚠
            </span>
          ) : null}
          {issue.description}
        </p>
        {year?.legacy ? (
          <Button onClick={openChat}>{t.toChat()}</Button>
        ) : issue.references.length ? (
          <section aria-label={t.tasksLabel()}>
            <h3>{t.tasksLabel()}</h3>
            <ul className="qv-check-references">
              {issue.references.map((reference) => {
                const task = tasks.find((candidate) => candidate.id === reference.id);
                return (
                  <li key={reference.id}>
                    {task ? (
                      <TaskReference
                        yearId={yearId}
                        task={task}
                        title={reference.title}
                        onOpen={() => openTask(task.id)}
                      />
                    ) : (
                      <span className="qv-check-finding" aria-disabled="true" data-inactive="">
                        <span className="qv-check-finding__title">{reference.title}</span>
                        <span className="qv-check-status">{t.open()}</span>
                      </span>
                    )}
                  </li>
                );
              })}
            </ul>
          </section>
        ) : null}
      </div>
    </ContentDialog>
  );
}

/** A reference to a task of the year: opens the task's chat. */
function TaskReference({
  yearId,
  task,
  title,
  onOpen,
}: {
  yearId: string;
  task: TaskOfYear;
  title: string;
  onOpen: () => void;
}) {
  const t = useTranslation().PlausibilityCheck;
  const readonly = useSelector((state: YearsRoot) => yearsSelectors.getTaskIsReadonly(state, yearId, task.id));
  return (
    <button type="button" className="qv-check-finding" onClick={onOpen}>
      <TaskSticker task={task} />
      <span className="qv-check-finding__title">{title}</span>
      <span className="qv-check-status">{readonly ? t.readonly() : t.open()}</span>
      <span aria-hidden="true">›</span>
    </button>
  );
}
