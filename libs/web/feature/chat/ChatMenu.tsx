// The menu of the chat header: restarting the task (or a legacy year's whole chat) while the year
// may still be changed.
import { bridgeSelectors } from '@quorvanta/feature/legacy-modern-bridge';
import { useLatestTaskContext, useTask, type YearsRoot, yearsSelectors } from '@quorvanta/feature/years';
import { useSelector, useTranslation } from '@quorvanta/util';
import { confirmRestart } from './answerActions';
import { PopupMenu } from './PopupMenu';

/** Whether the year on screen may still be changed: not read-only, not submitted, not the intro. */
function useRestartable(): boolean {
  const { yearId, taskId } = useLatestTaskContext();
  const task = useTask(yearId, taskId);
  const readonly = useSelector((state: YearsRoot) => yearsSelectors.getTaskIsReadonly(state, yearId, taskId));
  const submitted = useSelector(bridgeSelectors.getWasSubmitted);
  const immutable = readonly || submitted;
  return !immutable && !task?.intro;
}

export function ChatMenu() {
  const t = useTranslation().ChatContextMenu;
  const restartable = useRestartable();
  if (!restartable) return null;
  return (
    <PopupMenu
      className="qv-menu--header"
      label={t.open()}
      trigger={() => '⋯'}
      items={[{ label: t.restart(), onSelect: confirmRestart }]}
    />
  );
}
