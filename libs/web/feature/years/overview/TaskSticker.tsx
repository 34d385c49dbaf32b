// A task's sticker, drawn from its title: the small form on cards (filled when done, empty otherwise,
// the optional tone for bonus tasks) and the large form in the introduction and the transition.
import type { TaskOfYear } from '@quorvanta/feature/years';

export type StickerVariant = 'filled' | 'empty' | 'optional';

export const stickerVariant = (task: Pick<TaskOfYear, 'status' | 'priority'>): StickerVariant =>
  task.status === 'done' ? 'filled' : task.priority === 'optional' ? 'optional' : 'empty';

export function TaskSticker({
  task,
  size = 'small',
  variant = stickerVariant(task),
}: {
  task: Pick<TaskOfYear, 'title' | 'status' | 'priority'>;
  size?: 'small' | 'large';
  variant?: StickerVariant;
}) {
  const letter = Array.from(task.title.trim())[0]?.toUpperCase() ?? '★';
  return (
    <span className={`qv-sticker qv-sticker--${size} qv-sticker--${variant}`} aria-hidden="true">
      {letter}
    </span>
  );
}
