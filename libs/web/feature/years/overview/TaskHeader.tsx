// The header of a task's screen: the way back, the task's sticker and title, its progress along the
// bottom edge, and the menus. It leaves upwards with the finished task's chat and comes back with the next.
import { createContext, useContext } from 'react';
import { Button } from '@quorvanta/design-system';
import { useSelector, useTranslation } from '@quorvanta/util';
import { useIsAuthenticated } from '@quorvanta/feature/profile';
import { useIsInEditMode } from '@quorvanta/feature/legacy-modern-bridge';
import { useTask, useYear, yearsSelectors, type YearsRoot } from '@quorvanta/feature/years';
import { ChatMenu, RefundBadge } from '@quorvanta/web-feature/chat';
import { openSupportDialog } from '@quorvanta/web-feature/help';
import { LanguageMenu } from '@quorvanta/web-feature/profile';
import { useModernNavigator } from '../navigation';
import { TaskSticker } from './TaskSticker';
import type { TransitionState } from './transitionMachine';

/** The task screen's transition state, for the pieces that move with it. */
export const TransitionStateContext = createContext<TransitionState>('waiting');

/** While the old chat leaves and the transition content waits, the header is out of view above. */
const AWAY: ReadonlySet<TransitionState> = new Set([
  'transition.old',
  'transition.waiting.user',
  'transition.waiting.years',
]);

/** The task's progress from its last answer, as a thin bar along the header's bottom edge. */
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

export function TaskHeader({
  yearId,
  taskId,
  param,
  standsForYear,
}: {
  yearId: string;
  taskId: string;
  param: string;
  /** The introduction opened by the year's own id: it always leads back home. */
  standsForYear: boolean;
}) {
  const t = useTranslation();
  const transition = useContext(TransitionStateContext);
  const task = useTask(yearId, taskId);
  const year = useYear(yearId);
  const signedIn = useIsAuthenticated();
  const started = useSelector((state: YearsRoot) => yearsSelectors.getHasStartedWithYear(state, yearId));
  const progress = useSelector((state: YearsRoot) => yearsSelectors.getTaskProgress(state, yearId, taskId));
  const inEditMode = useIsInEditMode();
  const navigator = useModernNavigator();
  const toOverview = started && signedIn && !standsForYear;
  let menus = null;
  if (!inEditMode && signedIn) menus = <ChatMenu />;
  else if (!inEditMode)
    menus = (
      <>
        <Button
          priority="tertiary"
          size="small"
          onClick={() => openSupportDialog({ faqTopic: 'login-faq', faqTags: ['registrieren'] })}
        >
          {t.Task.help()}
        </Button>
        <LanguageMenu />
      </>
    );
  return (
    <header className={`qv-chat__header qv-task-header${AWAY.has(transition) ? ' qv-task-header--away' : ''}`}>
      {toOverview ? (
        <Button
          priority="tertiary"
          size="small"
          onClick={() => navigator.year(param)}
          aria-label={t.ChatView.backToOverview()}
        >
          ← <span className="qv-chat__back-text">{t.Task.backButton()}</span>
        </Button>
      ) : (
        <Button priority="tertiary" size="small" onClick={navigator.home} aria-label={t.Task.backHome()}>
          ←
        </Button>
      )}
      <h1 className="qv-chat__title">
        {task ? (
          <span className="qv-task-header__sticker">
            <TaskSticker task={task} />
          </span>
        ) : null}
        <span className="qv-task-header__name">
          <span className="qv-chat__title-text">{task?.title ?? year?.title ?? ''}</span>
          {task?.needsRevalidation ? <span className="qv-tag qv-tag--warning">{t.TaskBlocking.tag()}</span> : null}
        </span>
      </h1>
      <RefundBadge />
      {menus}
      <TaskProgress value={progress} label={t.Task.progress()} />
    </header>
  );
}
