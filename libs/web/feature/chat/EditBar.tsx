// The bar over a chat in edit mode: what the mode means and, while the edit can still be undone, the
// way out of it.
import { Button } from '@quorvanta/design-system';
import { useClientEditingActive, useIsInEditMode, useIsTaskContext } from '@quorvanta/feature/legacy-modern-bridge';
import { events, useTranslation } from '@quorvanta/util';
import { cancelEdit } from './answerActions';

function leaveEdit() {
  void events.emit('survey', { triggerId: 'editModeLeave' });
  cancelEdit();
}

export function EditBar() {
  const t = useTranslation().EditLabel;
  const inEditMode = useIsInEditMode();
  const taskContext = useIsTaskContext();
  const clientEdit = useClientEditingActive();
  if (!inEditMode) return null;
  // A posted legacy edit replays on the server and cannot be taken back any more.
  const cancelable = taskContext || clientEdit;
  return (
    <div className="qv-edit-bar" role="status">
      <span className="qv-edit-bar__label">✎ {t.edit()}</span>
      <span className="qv-edit-bar__text">{t.description()}</span>
      {cancelable ? (
        <Button size="small" priority="secondary" onClick={leaveEdit}>
          {t.cancel()}
        </Button>
      ) : null}
    </div>
  );
}
