// One task on the overview: sticker, title, status badge and description. An open task introduces itself
// first; any other opens its chat; a read-only task is locked.
import { useTranslation } from '@quorvanta/util';
import { taskCardLook, type TaskBadge, type TaskOfYear } from '@quorvanta/feature/years';
import { TaskSticker } from './TaskSticker';

const BADGE_ICON: Record<TaskBadge, string> = {
  done: '✓',
  editing: '»',
  unsupported: '⚠',
  open: '›',
  revalidation: '↻',
  editMode: '✎',
};

export interface TaskCardProps {
  task: TaskOfYear;
  onOpen(task: TaskOfYear): void;
  /** `from`: where the card's sticker is, for the introduction's sticker to fly from. */
  onIntroduce(task: TaskOfYear, from?: DOMRect): void;
}

export function TaskCard({ task, onOpen, onIntroduce }: TaskCardProps) {
  const t = useTranslation().Year;
  const look = taskCardLook(task);
  const badgeText = look.locked
    ? undefined
    : look.badge === 'revalidation'
      ? t.revalidation()
      : look.badge === 'editMode'
        ? t.editMode()
        : undefined;
  const stateName =
    look.badge === 'revalidation' ? t.revalidation() : look.badge === 'editMode' ? t.editMode() : t.state[look.badge]();
  return (
    <button
      type="button"
      className={[
        'qv-task-card',
        look.selected ? `qv-task-card--selected-${look.selected}` : '',
        look.muted ? 'qv-task-card--muted' : '',
        look.locked ? 'qv-task-card--locked' : '',
      ].join(' ')}
      data-task-id={task.id}
      data-badge={look.badge}
      disabled={look.locked}
      onClick={(event) =>
        look.opensIntro
          ? onIntroduce(task, event.currentTarget.querySelector('.qv-sticker')?.getBoundingClientRect())
          : onOpen(task)
      }
    >
      <TaskSticker task={task} />
      <span className="qv-task-card__text">
        <span className="qv-task-card__title">{task.title}</span>
        <span className="qv-task-card__description">{task.description}</span>
      </span>
      <span className={`qv-task-badge qv-task-badge--${look.badge}`}>
        <span aria-hidden="true">{look.locked ? '🔒' : BADGE_ICON[look.badge]}</span>
        {badgeText ? <span className="qv-task-badge__text">{badgeText}</span> : null}
        <span className="qv-visually-hidden">{look.locked ? t.locked() : badgeText ? '' : stateName}</span>
      </span>
    </button>
  );
}
