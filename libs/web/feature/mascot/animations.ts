// The mascot's animation set. Every clip is drawn by the face's style sheet; its length here is the one
// the style sheet runs, so a play can end by a timer of the same length.

/** Clips of the face. A marker's intro and outro are their own clips ("loading-in", "loading-out"). */
export const CLIP_MS = {
  reveal: 600,
  disappear: 400,
  blink: 400,
  wink: 700,
  leftright: 1600,
  joyful: 1200,
  sympathetic: 1400,
  amazed: 1200,
  bored: 1800,
  'loading-in': 300,
  loading: 1200,
  'loading-out': 300,
  'error-in': 300,
  error: 800,
  'error-out': 300,
  'lookdown-in': 400,
  lookdown: 1200,
  'lookdown-out': 400,
} as const;

export type Clip = keyof typeof CLIP_MS;
export type OnceClip = 'blink' | 'wink' | 'leftright' | 'joyful' | 'sympathetic' | 'amazed' | 'bored';
export type MarkerName = 'loading' | 'error' | 'lookdown';

export type MascotAnimation =
  | { type: 'none'; id: 'none' }
  /** One clip, played once to its end; a static one shows its first frame and never ends. */
  | { type: 'clip'; id: string; clip: Clip; mode: 'once' | 'loop' | 'static' }
  /** A clip with its own intro and outro, played by a nested mascot. */
  | { type: 'marker'; id: string; name: MarkerName; mode: 'once' | 'loop' }
  /** Clips picked at random by weight, with a pause (fixed, or a range) between them. */
  | { type: 'sequence'; id: string; items: readonly WeightedClip[]; pause: number | readonly [number, number] };

export interface WeightedClip {
  clip: OnceClip;
  weight: number;
}

export type SequenceAnimation = Extract<MascotAnimation, { type: 'sequence' }>;

const once = (clip: OnceClip): MascotAnimation => ({ type: 'clip', id: `once:${clip}`, clip, mode: 'once' });

const ONCE_CLIPS: readonly OnceClip[] = ['blink', 'wink', 'leftright', 'joyful', 'sympathetic', 'amazed', 'bored'];

export const ANIMATIONS = {
  none: { type: 'none', id: 'none' },
  intro: { type: 'clip', id: 'intro:reveal', clip: 'reveal', mode: 'once' },
  outro: { type: 'clip', id: 'outro:disappear', clip: 'disappear', mode: 'once' },
  static: { type: 'clip', id: 'static', clip: 'blink', mode: 'static' },
  once: Object.fromEntries(ONCE_CLIPS.map((clip) => [clip, once(clip)])) as Record<OnceClip, MascotAnimation>,
  loading: { type: 'marker', id: 'marker:loading', name: 'loading', mode: 'loop' },
  error: { type: 'marker', id: 'marker:error', name: 'error', mode: 'once' },
  lookdown: { type: 'marker', id: 'marker:lookdown', name: 'lookdown', mode: 'once' },
  blinking: {
    type: 'sequence',
    id: 'sequence:blink',
    // Blink is listed twice: it takes 20 of the 25 shares, yet never follows itself.
    items: [
      { clip: 'blink', weight: 10 },
      { clip: 'leftright', weight: 1 },
      { clip: 'wink', weight: 3 },
      { clip: 'joyful', weight: 1 },
      { clip: 'blink', weight: 10 },
    ],
    pause: [4000, 6000],
  },
  welcome: {
    type: 'sequence',
    id: 'sequence:welcome',
    items: [
      { clip: 'blink', weight: 2 },
      { clip: 'leftright', weight: 1 },
      { clip: 'wink', weight: 3 },
      { clip: 'joyful', weight: 5 },
      { clip: 'sympathetic', weight: 7 },
    ],
    pause: [2000, 4000],
  },
  success: { type: 'sequence', id: 'sequence:success', items: [{ clip: 'sympathetic', weight: 1 }], pause: 2000 },
  all: {
    type: 'sequence',
    id: 'sequence:all',
    items: ONCE_CLIPS.map((clip) => ({ clip, weight: 1 })),
    pause: 1000,
  },
} as const satisfies Record<string, MascotAnimation | Record<string, MascotAnimation>>;

/** The clips a marker plays as intro, main and outro. */
export const markerClips = (name: MarkerName) =>
  ({ intro: `${name}-in`, main: name, outro: `${name}-out` }) as const satisfies Record<string, Clip>;
