// Cards the chat draws between its messages: the notice of a read-only task, the loader standing
// for the answers an edit replayed, and the loader of more history above or below.
import { useEffect } from 'react';
import { Button, Spinner } from '@quorvanta/design-system';
import type { ChatRenderItem } from '@quorvanta/feature/chat';
import { useLatestTaskContext, useTask } from '@quorvanta/feature/years';
import { editToggleMessages, finishEditMessage, type ChatRoot } from '@quorvanta/sdk';
import { getLoggingProvider, getStore, useSelector, useTranslation } from '@quorvanta/util';

/** How long the end of the last loader plays before the edit is finished. */
export const EDIT_FINISH_MS = 1200;
export const EDIT_FINISH_FAST_MS = 400;

/** A task that waits for other tasks: what the user can do once those are updated. */
export function ReadonlyInfoCard({ onOverview }: { onOverview?: () => void }) {
  const t = useTranslation().ReadonlyInfo;
  const { yearId, taskId } = useLatestTaskContext();
  const task = useTask(yearId, taskId);
  const action = task?.status === 'done' ? t.edit() : t.continue();
  return (
    <div className="qv-card qv-card--readonly">
      <span className="qv-card__icon" aria-hidden="true">
        🔒
      </span>
      <p>{t.description({ action })}</p>
      {onOverview ? (
        <Button priority="secondary" size="small" onClick={onOverview}>
          {t.buttonLabel()}
        </Button>
      ) : null}
    </div>
  );
}

type EditLoaderItem = Extract<ChatRenderItem, { type: 'EditLoader' }>;

/** The replayed answers of an edit: checking while they come, then a way to look at them. */
export function EditLoaderCard({ item }: { item: EditLoaderItem }) {
  const t = useTranslation().EditLoader;
  const open = useSelector((state: ChatRoot) => Boolean(state.chat.openEditMessages[item.id]));
  const { complete, last, editingFast } = item;
  useEffect(() => {
    if (!complete || !last) return undefined;
    const timer = setTimeout(
      () =>
        void finishEditMessage().catch((error: unknown) =>
          getLoggingProvider().logException(error, { type: 'warning' }),
        ),
      editingFast ? EDIT_FINISH_FAST_MS : EDIT_FINISH_MS,
    );
    return () => clearTimeout(timer);
  }, [complete, last, editingFast]);
  if (!complete || last)
    return (
      <div className={`qv-card qv-card--edit-loader${last ? ' qv-card--finishing' : ''}`} role="status">
        <Spinner small /> <span>{t.checking()}</span>
      </div>
    );
  const count = item.answerCount === 1 ? t.oneAnswer() : t.answers({ count: item.answerCount });
  return (
    <div className="qv-card qv-card--edit-loader">
      <p className="qv-card__text">{t.checkingAnswersDone()}</p>
      {item.answerCount > 0 ? (
        <Button
          priority="tertiary"
          size="small"
          aria-expanded={open}
          onClick={() => getStore<ChatRoot>().dispatch(editToggleMessages({ id: item.id }))}
        >
          {open ? '▾' : '▸'} {count}
        </Button>
      ) : null}
    </div>
  );
}

/** More history in one direction: a spinner while it loads, a button to try again after it failed. */
export function HistoryLoaderCard({
  direction,
  failed,
  onLoad,
}: {
  direction: 'start' | 'end';
  failed: boolean;
  onLoad?: () => void;
}) {
  const t = useTranslation().ChatLoader;
  return (
    <div className="qv-list__loader">
      {failed && onLoad ? (
        <Button priority="secondary" size="small" onClick={onLoad}>
          {t.loadMore()}
        </Button>
      ) : (
        <Spinner small label={direction === 'start' ? t.loadingMore() : t.loadingNewer()} />
      )}
    </div>
  );
}
