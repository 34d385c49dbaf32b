// A task's sticker, drawn from its title: the small form on cards (filled when done, empty otherwise,
// the optional tone for bonus tasks) and the large form in the introduction and the transition.
import { useLayoutEffect, type RefObject } from 'react';
import { useAnimationDuration } from '@quorvanta/design-system';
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

/** How long the small sticker takes to fly into the introduction. */
export const STICKER_FLIGHT_MS = 200;

const prefersReducedMotion = () =>
  typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches;

/**
 * Lets the element start at `from` (the small sticker's place and size) and grow into its own place,
 * so that the small sticker seems to fly there. Nothing moves with animations off or reduced motion.
 */
export function useStickerFlight(ref: RefObject<HTMLElement | null>, from: DOMRect | undefined) {
  const duration = useAnimationDuration(STICKER_FLIGHT_MS);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || !from || duration === 0 || prefersReducedMotion() || typeof element.animate !== 'function')
      return undefined;
    const to = element.getBoundingClientRect();
    if (to.width === 0) return undefined;
    const dx = from.left + from.width / 2 - (to.left + to.width / 2);
    const dy = from.top + from.height / 2 - (to.top + to.height / 2);
    const flight = element.animate(
      [{ transform: `translate(${dx}px, ${dy}px) scale(${from.width / to.width})` }, { transform: 'none' }],
      { duration, easing: 'ease-out' },
    );
    return () => flight.cancel();
    // Flies once, when the dialog opens.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}
