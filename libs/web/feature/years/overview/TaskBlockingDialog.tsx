// Shown in a task's chat when an edit elsewhere made its answers need an update first.
import { Button, ContentDialog } from '@quorvanta/design-system';
import { useTranslation } from '@quorvanta/util';
import { closeAllDialogs } from '@quorvanta/web-util';
import type { RevalidationReason } from '@quorvanta/feature/years';

export function TaskBlockingDialog({ reason, onOverview }: { reason: RevalidationReason; onOverview(): void }) {
  const t = useTranslation().TaskBlocking;
  return (
    <ContentDialog label={t.headline()} preventAccidentalClose autoFocus>
      <div className="qv-task-blocking">
        <span className="qv-task-blocking__picture" aria-hidden="true">
          🔄
        </span>
        <span className="qv-task-tag">{t.tag()}</span>
        <h2>{t.headline()}</h2>
        <p>{t.description({ reason: reason === 'edit' ? t.yourEdit() : t.taskReset() })}</p>
        <Button
          onClick={() => {
            closeAllDialogs();
            onOverview();
          }}
        >
          {t.button()}
        </Button>
      </div>
    </ContentDialog>
  );
}
