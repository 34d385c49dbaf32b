// Choosing the next clip of a sequence and the pause before it. The random source is passed in so
// that a choice can be replayed.
import type { OnceClip, SequenceAnimation } from './animations';

/** A number in [0, 1), like Math.random. */
export type RandomSource = () => number;

export function sequencePause(pause: SequenceAnimation['pause'], random: RandomSource): number {
  if (typeof pause === 'number') return pause;
  const [min, max] = pause;
  return min + random() * (max - min);
}

/** Picks by weight (at least 1 each), never the clip played just before when another one exists. */
export function pickSequenceClip(
  items: SequenceAnimation['items'],
  previous: OnceClip | undefined,
  random: RandomSource,
): OnceClip {
  const others = items.filter((item) => item.clip !== previous);
  const candidates = others.length ? others : items;
  const total = candidates.reduce((sum, item) => sum + Math.max(1, item.weight), 0);
  let left = random() * total;
  for (const item of candidates) {
    left -= Math.max(1, item.weight);
    if (left < 0) return item.clip;
  }
  return candidates[candidates.length - 1].clip;
}
