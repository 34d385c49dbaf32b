// The mascot: a machine per mascot decides what plays, the face draws it. Marker and sequence
// animations run in a nested player that the parent shows only while it wants its main animation.
import {
  createContext,
  useContext,
  useEffect,
  useImperativeHandle,
  useMemo,
  useReducer,
  useRef,
  useState,
  type Ref,
} from 'react';
import { scaleDuration, useAnimationSettings } from '@quorvanta/design-system';
import { useMediaQuery } from '@quorvanta/web-hooks';
import { ANIMATIONS, markerClips, type Clip, type MascotAnimation, type SequenceAnimation } from './animations';
import {
  initialMascot,
  stepMascot,
  type MascotAnimations,
  type MascotEvent,
  type MascotMachine,
} from './mascotMachine';
import { pickSequenceClip, sequencePause, type RandomSource } from './sequence';
import { MascotFace, type MascotLook } from './MascotFace';

/** Where sequences draw their chances; tests put a fixed one in. */
export const MascotRandomContext = createContext<RandomSource>(Math.random);

export interface BotAnimationHandle {
  playOnce(animation: MascotAnimation): void;
}

export interface BotAnimationProps {
  visible?: boolean;
  /** Any CSS colour; the body and the features. */
  color?: string;
  /** Any CSS colour; the face plate. */
  secondaryColor?: string;
  size?: number;
  intro?: MascotAnimation;
  main?: MascotAnimation;
  outro?: MascotAnimation;
  onFinished?: () => void;
  ref?: Ref<BotAnimationHandle>;
}

export function BotAnimation({
  visible = true,
  color = 'var(--qv-color-brand-contrast-80)',
  secondaryColor = 'var(--qv-color-base-0)',
  size = 60,
  intro = ANIMATIONS.intro,
  main = ANIMATIONS.none,
  outro = ANIMATIONS.outro,
  onFinished,
  ref,
}: BotAnimationProps) {
  const look = useLook(size, color, secondaryColor);
  return (
    <span className="qv-mascot-box" style={{ width: size, height: size }} aria-hidden="true">
      <MascotPlayer
        look={look}
        visible={visible}
        animations={{ intro, main, outro }}
        onFinished={onFinished}
        handle={ref}
      />
    </span>
  );
}

/** Durations as the application's animation settings and the system's motion preference want them. */
function useLook(size: number, color: string, secondaryColor: string): MascotLook {
  const settings = useAnimationSettings();
  const reduced = useMediaQuery('(prefers-reduced-motion: reduce)');
  const motion = settings.enabled && settings.factor > 0 && !reduced;
  return useMemo(
    () => ({ size, color, secondaryColor, motion, duration: (ms) => (motion ? scaleDuration(ms, settings) : 0) }),
    [size, color, secondaryColor, motion, settings],
  );
}

/** Without motion a loop would restart at once and for ever; it holds its first frame instead. */
function still(animation: MascotAnimation, motion: boolean): MascotAnimation {
  if (motion) return animation;
  if (animation.type === 'clip' && animation.mode === 'loop')
    return { ...animation, id: `${animation.id}:still`, mode: 'static' };
  return animation;
}

interface Tracked {
  machine: MascotMachine;
  finishedCount: number;
}

function track(tracked: Tracked, event: MascotEvent): Tracked {
  const next = stepMascot(tracked.machine, event);
  return { machine: next.machine, finishedCount: tracked.finishedCount + (next.finished ? 1 : 0) };
}

const ANIMATION_KEYS = ['intro', 'main', 'outro'] as const;

function MascotPlayer({
  look,
  visible,
  animations,
  onFinished,
  handle,
  nested = false,
}: {
  look: MascotLook;
  visible: boolean;
  animations: MascotAnimations;
  onFinished?: () => void;
  handle?: Ref<BotAnimationHandle>;
  /** A nested player tells its parent once it rests: idle and no longer wanted. */
  nested?: boolean;
}) {
  const resolved: MascotAnimations = {
    intro: still(animations.intro, look.motion),
    main: still(animations.main, look.motion),
    outro: still(animations.outro, look.motion),
  };
  // Started at once when visible, so a nested player never shows an empty frame.
  const [{ machine, finishedCount }, send] = useReducer(track, undefined, () => {
    const idle = { machine: initialMascot(resolved), finishedCount: 0 };
    return visible ? track(idle, { type: 'REQUEST_START' }) : idle;
  });
  useImperativeHandle(handle, () => ({ playOnce: (animation) => send({ type: 'PLAY_ONCE', animation }) }), []);

  const shownVisible = useRef(visible);
  useEffect(() => {
    if (shownVisible.current === visible) return;
    shownVisible.current = visible;
    send({ type: visible ? 'REQUEST_START' : 'REQUEST_END' });
  }, [visible]);

  const given = useRef(resolved);
  const changedIds = ANIMATION_KEYS.filter((key) => given.current[key].id !== resolved[key].id).join();
  useEffect(() => {
    if (!changedIds) return;
    const changed = Object.fromEntries(
      ANIMATION_KEYS.filter((key) => given.current[key].id !== resolved[key].id).map((key) => [key, resolved[key]]),
    );
    given.current = resolved;
    send({ type: 'SWITCH_ANIMATIONS', animations: changed });
    // The ids stand for the animations.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [changedIds]);

  const finishedRef = useRef(onFinished);
  finishedRef.current = onFinished;
  useEffect(() => {
    if (!nested && finishedCount > 0) finishedRef.current?.();
  }, [nested, finishedCount]);
  const rests = machine.state === 'idle' && !visible;
  useEffect(() => {
    if (nested && rests) finishedRef.current?.();
  }, [nested, rests]);

  const done = () => send({ type: 'DONE' });
  if (machine.state === 'idle') return nested ? <MascotFace look={look} /> : null;
  const current = machine.current;
  // A nested player shows as long as the parent still wants this main animation and nothing else.
  const nestedVisible =
    machine.state === 'main' && machine.target === 'main' && !machine.pending && current.id === machine.main.id;
  switch (current.type) {
    case 'none':
      return null;
    case 'clip':
      return (
        <MascotFace
          key={machine.play}
          look={look}
          clip={current.mode === 'static' ? undefined : current.clip}
          onEnd={current.mode === 'static' ? undefined : done}
        />
      );
    case 'marker': {
      const clips = markerClips(current.name);
      const part = (clip: Clip, mode: 'once' | 'loop'): MascotAnimation => ({
        type: 'clip',
        id: `${current.id}:${clip}`,
        clip,
        mode,
      });
      return (
        <MascotPlayer
          key={machine.play}
          look={look}
          nested
          visible={nestedVisible}
          animations={{
            intro: part(clips.intro, 'once'),
            main: part(clips.main, current.mode),
            outro: part(clips.outro, 'once'),
          }}
          onFinished={done}
        />
      );
    }
    case 'sequence':
      return (
        <SequencePlayer key={machine.play} look={look} sequence={current} visible={nestedVisible} onFinished={done} />
      );
  }
}

/** Waits, plays a clip picked by weight, shows the resting face again, and so on while visible. */
function SequencePlayer({
  look,
  sequence,
  visible,
  onFinished,
}: {
  look: MascotLook;
  sequence: SequenceAnimation;
  visible: boolean;
  onFinished: () => void;
}) {
  const random = useContext(MascotRandomContext);
  const [playing, setPlaying] = useState<{ clip: Clip; count: number }>();
  const previous = useRef<(typeof sequence.items)[number]['clip']>(undefined);
  const count = useRef(0);
  const finishedRef = useRef(onFinished);
  finishedRef.current = onFinished;

  useEffect(() => {
    if (playing) return;
    if (!visible) {
      finishedRef.current();
      return;
    }
    if (!look.motion) return;
    const timer = setTimeout(
      () => {
        const clip = pickSequenceClip(sequence.items, previous.current, random);
        previous.current = clip;
        count.current += 1;
        setPlaying({ clip, count: count.current });
      },
      look.duration(sequencePause(sequence.pause, random)),
    );
    return () => clearTimeout(timer);
  }, [playing, visible, look, sequence, random]);

  return playing ? (
    <MascotFace key={playing.count} look={look} clip={playing.clip} onEnd={() => setPlaying(undefined)} />
  ) : (
    <MascotFace look={look} />
  );
}
