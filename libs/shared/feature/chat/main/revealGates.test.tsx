// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { renderHook } from '@testing-library/react';
import {
  addScrollBlocker,
  isMessageAnimationPaused,
  useMessageAnimationPause,
  whenRevealAllowed,
  pauseMessageAnimation,
} from './revealGates';

const settled = async (promise: Promise<void>) => {
  let done = false;
  void promise.then(() => (done = true));
  await new Promise((resolve) => setTimeout(resolve, 0));
  return done;
};

describe('what holds back new messages', () => {
  it('lets a reveal pass only once every pause and blocker is released, each release counting once', async () => {
    const pause = pauseMessageAnimation();
    const blocker = addScrollBlocker();
    const waiting = whenRevealAllowed();
    pause.release();
    pause.release();
    expect(await settled(waiting)).toBe(false);
    blocker.release();
    expect(await settled(waiting)).toBe(true);
  });

  it('releases the pause of a screen that unmounts while its animation runs', async () => {
    const view = renderHook(({ paused }) => useMessageAnimationPause(paused), { initialProps: { paused: true } });
    expect(isMessageAnimationPaused()).toBe(true);
    const waiting = whenRevealAllowed();
    view.unmount();
    expect(isMessageAnimationPaused()).toBe(false);
    expect(await settled(waiting)).toBe(true);
  });
});
