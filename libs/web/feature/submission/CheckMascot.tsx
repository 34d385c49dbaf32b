// The mascot of the quick check: thinking while it runs, alarmed on an error or hints, content
// otherwise, with a jump for joy when the check found nothing to correct.
import { useEffect, useRef } from 'react';
import type { CheckDisplay } from '@quorvanta/feature/submission';
import { ANIMATIONS, BotAnimation, type BotAnimationHandle, type MascotAnimation } from '@quorvanta/web-feature/mascot';

export interface CheckMascotChoice {
  main: MascotAnimation;
  /** Play "joyful" once on reaching this state. */
  celebrate: boolean;
}

export function checkMascotChoice(display: Pick<CheckDisplay, 'status' | 'hasHints'>): CheckMascotChoice {
  if (display.status === 'pending') return { main: ANIMATIONS.loading, celebrate: false };
  if (display.status === 'error' || display.hasHints) return { main: ANIMATIONS.error, celebrate: false };
  return { main: ANIMATIONS.success, celebrate: true };
}

export function CheckMascot({ display, size = 64 }: { display: CheckDisplay; size?: number }) {
  const { main, celebrate } = checkMascotChoice(display);
  const bot = useRef<BotAnimationHandle>(null);
  useEffect(() => {
    if (celebrate) bot.current?.playOnce(ANIMATIONS.once.joyful);
  }, [celebrate]);
  return (
    <BotAnimation
      ref={bot}
      size={size}
      main={main}
      color={`var(--qv-color-${display.variant}-80)`}
      secondaryColor="var(--qv-color-base-0)"
    />
  );
}
