// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render } from '@testing-library/react';
import type { CheckDisplay } from '@quorvanta/feature/submission';
import { ANIMATIONS } from '@quorvanta/web-feature/mascot';
import { stubMotionPreference } from '@quorvanta/web-feature/mascot/testing';
import { CheckMascot, checkMascotChoice } from './CheckMascot';

const display = (status: CheckDisplay['status'], hasHints = false, hasTips = false): CheckDisplay => ({
  status,
  variant: status === 'pending' ? 'brand' : status === 'error' ? 'danger' : hasHints ? 'warning' : 'success',
  text: { key: 'allGoodDescription' },
  hasHints,
  hasTips,
});

describe('the quick check mascot', () => {
  it.each([
    ['a running check thinks', display('pending'), ANIMATIONS.loading, false],
    ['a failed check is alarmed', display('error'), ANIMATIONS.error, false],
    ['hints alarm it too', display('success', true, true), ANIMATIONS.error, false],
    ['tips alone please it', display('success', false, true), ANIMATIONS.success, true],
    ['nothing found pleases it', display('success'), ANIMATIONS.success, true],
  ])('%s', (_, shown, main, celebrate) => {
    expect(checkMascotChoice(shown)).toEqual({ main, celebrate });
  });
});

describe('the quick check mascot on screen', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    stubMotionPreference();
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  const clip = () => document.querySelector('svg.qv-mascot')?.getAttribute('data-clip') ?? null;
  const advance = (ms: number) => {
    for (let left = ms; left > 0; left -= 100) act(() => void vi.advanceTimersByTime(Math.min(left, 100)));
  };

  it.each([
    ['jumps for joy once when the check found nothing to correct', display('success'), ['reveal', 'joyful', null]],
    ['does not when it found hints', display('success', true), ['reveal', 'error-in', 'error']],
  ])('%s', (_, shown, clips) => {
    const view = render(<CheckMascot display={shown} />);
    const seen: (string | null)[] = [clip()];
    for (let ms = 0; ms < 2500; ms += 100) {
      advance(100);
      if (clip() !== seen[seen.length - 1]) seen.push(clip());
    }
    expect(seen).toEqual(clips);
    expect(view.container.querySelector('svg')?.getAttribute('style')).toContain(`--qv-color-${shown.variant}-80`);
  });
});
