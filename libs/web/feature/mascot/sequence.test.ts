import { describe, expect, it } from 'vitest';
import { ANIMATIONS } from './animations';
import { pickSequenceClip, sequencePause } from './sequence';

const fixed = (value: number) => () => value;

describe('the next clip of a sequence', () => {
  const items = [
    { clip: 'blink', weight: 2 },
    { clip: 'wink', weight: 1 },
    { clip: 'joyful', weight: 0 },
  ] as const;

  it.each([
    // Shares: blink [0, 2), wink [2, 3), joyful (weight raised to 1) [3, 4) of 4.
    ['the lowest draw takes the first', undefined, 0, 'blink'],
    ['a draw within the first weight stays there', undefined, 0.49, 'blink'],
    ['a draw past it takes the next', undefined, 0.5, 'wink'],
    ['a weight below 1 counts as 1', undefined, 0.99, 'joyful'],
    // After blink only wink [0, 1) and joyful [1, 2) of 2 remain.
    ['never the one just played', 'blink', 0, 'wink'],
    ['the rest share the whole range', 'blink', 0.5, 'joyful'],
  ] as const)('%s', (_, previous, draw, expected) => {
    expect(pickSequenceClip(items, previous, fixed(draw))).toBe(expected);
  });

  it('repeats the only clip there is', () => {
    expect(pickSequenceClip(ANIMATIONS.success.items, 'sympathetic', fixed(0.7))).toBe('sympathetic');
  });

  it('never follows a blink with a blink though it is listed twice', () => {
    const draws = [0, 0.3, 0.6, 0.99];
    for (const draw of draws)
      expect(pickSequenceClip(ANIMATIONS.blinking.items, 'blink', fixed(draw))).not.toBe('blink');
  });
});

describe('the pause of a sequence', () => {
  it.each([
    ['a fixed pause', 2000, 0.9, 2000],
    ['the low end of a range', [4000, 6000], 0, 4000],
    ['within a range', [4000, 6000], 0.5, 5000],
  ] as const)('%s', (_, pause, draw, expected) => {
    expect(sequencePause(pause, fixed(draw))).toBe(expected);
  });
});
