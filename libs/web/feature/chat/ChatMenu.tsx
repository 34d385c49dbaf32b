// The menu of the chat header: restarting the task (or a legacy year's whole chat) while the year
// may still be changed.
import { useEffect, useRef, useState } from 'react';
import { bridgeSelectors } from '@quorvanta/feature/legacy-modern-bridge';
import { useLatestTaskContext, useTask, type YearsRoot, yearsSelectors } from '@quorvanta/feature/years';
import { useSelector, useTranslation } from '@quorvanta/util';
import { confirmRestart } from './answerActions';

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
  const [open, setOpen] = useState(false);
  const menu = useRef<HTMLDivElement>(null);
  const restartable = useRestartable();
  useEffect(() => {
    if (!open) return undefined;
    menu.current?.querySelector<HTMLButtonElement>('[role="menuitem"]')?.focus();
    const close = (event: MouseEvent) => !menu.current?.contains(event.target as Node) && setOpen(false);
    window.addEventListener('mousedown', close);
    return () => window.removeEventListener('mousedown', close);
  }, [open]);
  if (!restartable) return null;
  return (
    <div className="qv-menu qv-menu--header" ref={menu} onKeyDown={(event) => event.key === 'Escape' && setOpen(false)}>
      <button
        type="button"
        className="qv-menu__button"
        aria-label={t.open()}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        ⋯
      </button>
      {open ? (
        <div className="qv-menu__list" role="menu">
          <button
            type="button"
            role="menuitem"
            onClick={() => {
              setOpen(false);
              confirmRestart();
            }}
          >
            {t.restart()}
          </button>
        </div>
      ) : null}
    </div>
  );
}
