// What to do next with the year: continue with the suggested task, finish an edit, hand the return in,
// or only a word on where the year stands.
import { useState } from 'react';
import { Button, Markdown, escapeMarkdown } from '@quorvanta/design-system';
import { getLoggingProvider, getTranslation, useSelector, useTranslation } from '@quorvanta/util';
import { useRouter } from '@quorvanta/web-hooks';
import { toast } from '@quorvanta/web-util';
import {
  editCancel,
  yearsSelectors,
  type TaskOfYear,
  type YearActionStatus,
  type YearsRoot,
} from '@quorvanta/feature/years';
import { useModernNavigator } from '../navigation';

type Tone = 'base' | 'warning' | 'success' | 'brand';

const TONE: Record<YearActionStatus, { tone: Tone; light?: boolean }> = {
  unsupported: { tone: 'base' },
  editedAfterSubmission: { tone: 'warning' },
  submitted: { tone: 'success' },
  readyForSubmission: { tone: 'success' },
  revalidation: { tone: 'warning', light: true },
  edit: { tone: 'warning', light: true },
  inProgress: { tone: 'brand' },
};

/** Statuses in which a running edit can be dropped from the card. */
const CANCELABLE: ReadonlySet<YearActionStatus> = new Set(['revalidation', 'edit']);

/**
 * Drops the year's running edit; `pending` holds while it runs. A failure is told and changes nothing.
 * Without a task on screen the edited task is named, so that a client-side edit is undone too.
 */
export function useCancelEdit(yearId: string, taskId?: string) {
  const [pending, setPending] = useState(false);
  const editTaskId = useSelector((state: YearsRoot) => yearsSelectors.getEditTask(state, yearId)?.id);
  const cancel = async () => {
    setPending(true);
    try {
      await editCancel(yearId, taskId ?? editTaskId);
    } catch (error) {
      getLoggingProvider().logException(error, { type: 'warning' });
      toast.error(getTranslation().editMessageHandler.editFailed());
    } finally {
      setPending(false);
    }
  };
  return { pending, cancel };
}

/** The task the card suggests: the screen task's next one, else the year's active or next task. */
function suggestedTask(state: YearsRoot, yearId: string, taskId?: string): TaskOfYear | undefined {
  if (taskId) return yearsSelectors.getNextTask(state, yearId, taskId);
  return yearsSelectors.getActiveTask(state, yearId) ?? yearsSelectors.getNextTask(state, yearId);
}

export function useYearActionStatusInfo(yearId: string, taskId?: string) {
  const t = useTranslation().TaskStatus;
  const status = useSelector((state: YearsRoot) => yearsSelectors.getYearActionStatus(state, yearId));
  const suggested = useSelector((state: YearsRoot) => suggestedTask(state, yearId, taskId));
  const origin = useSelector((state: YearsRoot) => yearsSelectors.getRevalidationOriginTask(state, yearId, taskId));
  const editTask = useSelector((state: YearsRoot) => yearsSelectors.getEditTask(state, yearId));
  const title = (task?: TaskOfYear) => escapeMarkdown(task?.title ?? '');
  switch (status) {
    case 'unsupported':
    case 'submitted':
      return { status, headline: t[status].headline(), description: t[status].description() };
    case 'editedAfterSubmission':
    case 'readyForSubmission':
      return {
        status,
        headline: t[status].headline(),
        description: t[status].description(),
        button: { label: t[status].button(), target: 'completion' as const },
      };
    case 'revalidation':
      // Which task's edit caused it is known only in the session that made the edit.
      return {
        status,
        description: origin ? t.revalidation.description(title(origin)) : t.revalidation.descriptionWithoutTask(),
        markdown: true,
      };
    case 'edit':
      return {
        status,
        description: t.edit.description(title(editTask)),
        markdown: true,
        button: editTask ? { label: t.edit.button(), target: editTask.id } : undefined,
      };
    default:
      return {
        status,
        headline: t.inProgress.headline(),
        description: t.inProgress.description(),
        button: suggested ? { label: t.inProgress.button(suggested.title), target: suggested.id } : undefined,
      };
  }
}

export function TasksStatusCard({ yearId, taskId }: { yearId: string; taskId?: string }) {
  const t = useTranslation().TaskStatus;
  const info = useYearActionStatusInfo(yearId, taskId);
  const { pending, cancel } = useCancelEdit(yearId, taskId);
  const param = useSelector((state: YearsRoot) => yearsSelectors.getYearParam(state, yearId));
  const navigator = useModernNavigator();
  const router = useRouter();
  const { tone, light } = TONE[info.status];
  const button = info.button;
  const press = (target: string) =>
    target === 'completion'
      ? router.push({ pattern: '/jahr/[yearId]/abschluss', params: { yearId: param } })
      : navigator.messages(param, target);
  return (
    <section
      className={`qv-status-card qv-status-card--${tone}${light ? ' qv-status-card--light' : ''}`}
      data-status={info.status}
      aria-label={info.headline}
    >
      {info.headline ? <h2 className="qv-status-card__headline">{info.headline}</h2> : null}
      <div className="qv-status-card__description">
        {info.markdown ? <Markdown inline source={info.description} /> : info.description}
      </div>
      {button ? (
        <Button
          variant={tone === 'success' ? 'success' : tone === 'warning' ? 'warning' : undefined}
          onClick={() => press(button.target)}
        >
          {button.label}
        </Button>
      ) : null}
      {CANCELABLE.has(info.status) ? (
        <Button priority="secondary" loading={pending} onClick={() => void cancel()}>
          {t.cancel()}
        </Button>
      ) : null}
    </section>
  );
}
