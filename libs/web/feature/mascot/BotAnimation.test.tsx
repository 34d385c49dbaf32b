// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render } from '@testing-library/react';
import { createRef, type ReactNode } from 'react';
import { AnimationSettingsProvider } from '@quorvanta/design-system';
import { ANIMATIONS, CLIP_MS, type MascotAnimation } from './animations';
import { BotAnimation, MascotRandomContext, type BotAnimationHandle } from './BotAnimation';
import { stubMotionPreference } from './testing';

beforeEach(() => {
  vi.useFakeTimers();
  stubMotionPreference(false);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const clip = () => document.querySelector('svg.qv-mascot')?.getAttribute('data-clip') ?? null;
// In small steps: each play's timer is set only after the render that the previous one caused.
function advance(ms: number) {
  for (let left = ms; left > 0; left -= Math.min(left, 10)) act(() => void vi.advanceTimersByTime(Math.min(left, 10)));
  act(() => void vi.advanceTimersByTime(0));
}

function mount(
  main: MascotAnimation,
  { factor = 1, enabled = true, random = () => 0 }: { factor?: number; enabled?: boolean; random?: () => number } = {},
) {
  const ref = createRef<BotAnimationHandle>();
  const onFinished = vi.fn();
  const wrap = (node: ReactNode) => (
    <AnimationSettingsProvider value={{ factor, enabled }}>
      <MascotRandomContext.Provider value={random}>{node}</MascotRandomContext.Provider>
    </AnimationSettingsProvider>
  );
  const view = render(wrap(<BotAnimation ref={ref} main={main} onFinished={onFinished} />));
  const rerender = (visible: boolean, next = main) =>
    view.rerender(wrap(<BotAnimation ref={ref} visible={visible} main={next} onFinished={onFinished} />));
  return { ref, onFinished, rerender };
}

describe('the mascot on screen', () => {
  it('plays the intro, then the marker with its own intro, then loops its main', () => {
    mount(ANIMATIONS.loading);
    expect(clip()).toBe('reveal');
    advance(CLIP_MS.reveal);
    expect(clip()).toBe('loading-in');
    advance(CLIP_MS['loading-in']);
    expect(clip()).toBe('loading');
    advance(CLIP_MS.loading * 3);
    expect(clip()).toBe('loading');
  });

  it('stretches every play by the animation factor', () => {
    mount(ANIMATIONS.loading, { factor: 2 });
    advance(CLIP_MS.reveal * 2 - 1);
    expect(clip()).toBe('reveal');
    advance(1);
    expect(clip()).toBe('loading-in');
  });

  it('plays a reaction asked during the loading loop only after the loop has ended', () => {
    const { ref } = mount(ANIMATIONS.loading);
    advance(CLIP_MS.reveal + CLIP_MS['loading-in'] + 100);
    act(() => ref.current!.playOnce(ANIMATIONS.once.joyful));
    expect(clip()).toBe('loading');
    advance(CLIP_MS.loading - 100);
    expect(clip()).toBe('loading-out');
    advance(CLIP_MS['loading-out']);
    expect(clip()).toBe('joyful');
    advance(CLIP_MS.joyful);
    expect(clip()).toBe('loading-in');
  });

  it('moves from the loading loop to a new main at the end of the loop', () => {
    const { rerender } = mount(ANIMATIONS.loading);
    advance(CLIP_MS.reveal + CLIP_MS['loading-in']);
    rerender(true, ANIMATIONS.error);
    expect(clip()).toBe('loading');
    advance(CLIP_MS.loading + CLIP_MS['loading-out']);
    expect(clip()).toBe('error-in');
    advance(CLIP_MS['error-in'] + CLIP_MS.error * 5);
    // The error marker holds its end.
    expect(clip()).toBe('error');
  });

  it('leaves through both outros and reports it has finished', () => {
    const { rerender, onFinished } = mount(ANIMATIONS.error);
    advance(CLIP_MS.reveal + CLIP_MS['error-in'] + CLIP_MS.error);
    rerender(false);
    expect(clip()).toBe('error-out');
    advance(CLIP_MS['error-out']);
    expect(clip()).toBe('disappear');
    advance(CLIP_MS.disappear);
    expect(clip()).toBeNull();
    expect(document.querySelector('svg')).toBeNull();
    expect(onFinished).toHaveBeenCalledTimes(1);
  });

  it('waits the pause of a sequence, plays the drawn clip and rests again', () => {
    // Draw 0.5: a pause of 5,000 ms within 4,000..6,000 and, by weight, the wink (shares 11..14 of 25).
    mount(ANIMATIONS.blinking, { random: () => 0.5 });
    advance(CLIP_MS.reveal);
    expect(clip()).toBeNull();
    advance(4999);
    expect(clip()).toBeNull();
    advance(1);
    expect(clip()).toBe('wink');
    advance(CLIP_MS.wink);
    expect(clip()).toBeNull();
  });

  it.each([
    ['the animation switch is off', { enabled: false }, false],
    ['the system asks for reduced motion', {}, true],
  ])('holds a loop still and plays a reaction at once when %s', (_, settings, reduced) => {
    stubMotionPreference(reduced);
    const { ref } = mount(ANIMATIONS.loading, settings);
    advance(0);
    advance(0);
    // Nothing left running: a looping main would otherwise restart without end.
    expect(clip()).toBe(null);
    expect(vi.getTimerCount()).toBe(0);
    act(() => ref.current!.playOnce(ANIMATIONS.once.joyful));
    expect(clip()).toBe('loading-out');
  });
});
