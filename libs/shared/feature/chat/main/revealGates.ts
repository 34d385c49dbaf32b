// What holds back the reveal of new bot messages: the message animation gate (an animation on screen
// pauses new messages) and scroll blockers (an open alert, say). Both generations wait for them before
// a message appears. A pause or blocker is a handle its owner releases; a screen releases its handles
// when it unmounts, so nothing is held back for ever.
import { useEffect } from 'react';

export interface Hold {
  /** Ends this pause or blocker; further calls do nothing. */
  release(): void;
}

/** A set of holds with the promise of the moment none is left. */
class Holds {
  private count = 0;
  private waiters: (() => void)[] = [];

  add(): Hold {
    this.count += 1;
    let released = false;
    return {
      release: () => {
        if (released) return;
        released = true;
        this.count -= 1;
        if (this.count === 0) this.waiters.splice(0).forEach((resolve) => resolve());
      },
    };
  }

  get held(): boolean {
    return this.count > 0;
  }

  /** Resolves at once when nothing holds, else when the last hold is released. */
  whenFree(): Promise<void> {
    if (this.count === 0) return Promise.resolve();
    return new Promise((resolve) => this.waiters.push(resolve));
  }
}

const animationPauses = new Holds();
const scrollBlockers = new Holds();

/** Pauses the reveal of new messages until the returned hold is released. */
export const pauseMessageAnimation = (): Hold => animationPauses.add();

export const isMessageAnimationPaused = (): boolean => animationPauses.held;

/** Resolves when no animation pauses new messages (at once when none does). */
export const messageAnimationGate = (): Promise<void> => animationPauses.whenFree();

/** Keeps messages from being revealed while, for example, an alert is open. */
export const addScrollBlocker = (): Hold => scrollBlockers.add();

/** Resolves once every scroll blocker is removed. */
export const whenMessagingUnblocked = (): Promise<void> => scrollBlockers.whenFree();

/** Waits for both: first the animation gate, then the scroll blockers. */
export async function whenRevealAllowed(): Promise<void> {
  await messageAnimationGate();
  await whenMessagingUnblocked();
}

/**
 * Holds new messages back while `paused` (an animation of the screen is running). The hold ends when
 * `paused` turns false and, at the latest, when the screen unmounts, so an unmounted screen never
 * stalls the chat.
 */
export function useMessageAnimationPause(paused: boolean): void {
  useEffect(() => {
    if (!paused) return undefined;
    const hold = pauseMessageAnimation();
    return () => hold.release();
  }, [paused]);
}

/** Keeps messages from being revealed while `blocking` (an alert or dialog is open). */
export function useScrollBlocker(blocking: boolean): void {
  useEffect(() => {
    if (!blocking) return undefined;
    const hold = addScrollBlocker();
    return () => hold.release();
  }, [blocking]);
}
