// The mascot's behaviour as a pure step function: appear with the intro, loop or hold the main
// animation, slip in a reaction played once, and leave with the outro. The player feeds DONE when the
// current animation has played to its end.
import { ANIMATIONS, type MascotAnimation } from './animations';

export type MascotState = 'idle' | 'intro' | 'play_once' | 'main' | 'outro';

export interface MascotAnimations {
  intro: MascotAnimation;
  main: MascotAnimation;
  outro: MascotAnimation;
}

export interface MascotMachine extends MascotAnimations {
  state: MascotState;
  target: 'idle' | 'intro' | 'main' | 'outro';
  current: MascotAnimation;
  /** Counts every start of a play, so the player restarts even when the same animation comes again. */
  play: number;
  pending?: MascotAnimation;
  mainDone: boolean;
}

export type MascotEvent =
  | { type: 'REQUEST_START' }
  | { type: 'REQUEST_END' }
  | { type: 'DONE' }
  | { type: 'SWITCH_ANIMATIONS'; animations: Partial<MascotAnimations> }
  | { type: 'PLAY_ONCE'; animation: MascotAnimation };

export interface MascotStep {
  machine: MascotMachine;
  /** The mascot has disappeared (or had nothing to show): its owner may be told. */
  finished: boolean;
}

export function initialMascot(animations: Partial<MascotAnimations> = {}): MascotMachine {
  return {
    state: 'idle',
    target: 'idle',
    current: ANIMATIONS.none,
    play: 0,
    mainDone: false,
    intro: ANIMATIONS.intro,
    main: ANIMATIONS.none,
    outro: ANIMATIONS.outro,
    ...animations,
  };
}

const isEmpty = (animation: MascotAnimation) => animation.type === 'none';
/** An animation that never ends by itself: nothing to wait for before changing it. */
const rests = (animation: MascotAnimation) =>
  animation.type === 'none' || (animation.type === 'clip' && animation.mode === 'static');
const playsOnce = (animation: MascotAnimation) =>
  (animation.type === 'clip' || animation.type === 'marker') && animation.mode === 'once';

const step = (machine: MascotMachine, finished = false): MascotStep => ({ machine, finished });
const start = (machine: MascotMachine, state: MascotState, current: MascotAnimation): MascotMachine => ({
  ...machine,
  state,
  current,
  play: machine.play + 1,
});

const toIdle = (machine: MascotMachine): MascotStep =>
  step({ ...machine, state: 'idle', target: 'idle', current: ANIMATIONS.none }, true);
const toIntro = (machine: MascotMachine) => step(start(machine, 'intro', machine.intro));
const toOutro = (machine: MascotMachine) => step(start(machine, 'outro', machine.outro));
const toPlayOnce = (machine: MascotMachine) =>
  step(start({ ...machine, pending: undefined }, 'play_once', machine.pending!));
/** Leaves for the outro (or straight to idle without one). */
const leave = (machine: MascotMachine) => (isEmpty(machine.outro) ? toIdle(machine) : toOutro(machine));

function toMain(machine: MascotMachine): MascotStep {
  const entered = start({ ...machine, mainDone: false }, 'main', machine.main);
  // Asked to leave while a resting main came in: it would never end, so nothing holds the outro back.
  return entered.target === 'outro' && rests(entered.current) ? leave(entered) : step(entered);
}

export function stepMascot(machine: MascotMachine, event: MascotEvent): MascotStep {
  const handled = byState[machine.state](machine, event);
  if (handled) return handled;
  if (event.type === 'SWITCH_ANIMATIONS') return step({ ...machine, ...event.animations });
  if (event.type === 'PLAY_ONCE') return step({ ...machine, pending: event.animation });
  return step(machine);
}

type Handler = (machine: MascotMachine, event: MascotEvent) => MascotStep | undefined;

const byState: Record<MascotState, Handler> = {
  idle(machine, event) {
    switch (event.type) {
      case 'REQUEST_START': {
        const started = { ...machine, target: 'main' as const };
        return isEmpty(machine.intro) ? toMain(started) : toIntro(started);
      }
      case 'REQUEST_END':
        return step({ ...machine, target: 'idle' });
      case 'DONE':
        return step(machine, true);
    }
    return undefined;
  },

  intro(machine, event) {
    switch (event.type) {
      case 'REQUEST_START':
        return step({ ...machine, target: 'main' });
      case 'REQUEST_END':
        return step({ ...machine, target: 'outro' });
      case 'DONE':
        // Even when asked to leave meanwhile, main plays once before the outro.
        return machine.pending ? toPlayOnce(machine) : toMain(machine);
    }
    return undefined;
  },

  play_once(machine, event) {
    switch (event.type) {
      case 'REQUEST_START':
        return step({ ...machine, target: 'main' });
      case 'REQUEST_END':
        return step({ ...machine, target: 'outro' });
      case 'DONE':
        if (machine.target === 'outro') return leave(machine);
        return machine.pending ? toPlayOnce(machine) : toMain(machine);
    }
    return undefined;
  },

  main(machine, event) {
    const free = machine.mainDone || rests(machine.current);
    switch (event.type) {
      case 'SWITCH_ANIMATIONS':
        return event.animations.main && free ? toMain({ ...machine, ...event.animations }) : undefined;
      case 'PLAY_ONCE':
        return free ? toPlayOnce({ ...machine, pending: event.animation }) : undefined;
      case 'REQUEST_START':
        return machine.mainDone ? toMain({ ...machine, target: 'main' }) : step({ ...machine, target: 'main' });
      case 'REQUEST_END': {
        const leaving = { ...machine, target: 'outro' as const };
        return free ? leave(leaving) : step(leaving);
      }
      case 'DONE':
        if (machine.target === 'outro') return leave(machine);
        if (machine.pending) return toPlayOnce(machine);
        if (machine.current.id === machine.main.id && playsOnce(machine.current))
          return step({ ...machine, mainDone: true });
        if (machine.current.id === machine.main.id && rests(machine.current)) return step(machine);
        return toMain(machine);
    }
    return undefined;
  },

  outro(machine, event) {
    switch (event.type) {
      case 'REQUEST_START':
        return step({ ...machine, target: 'intro' });
      case 'REQUEST_END':
        return step({ ...machine, target: 'idle' });
      case 'DONE': {
        if (machine.target !== 'intro') return toIdle(machine);
        const back = isEmpty(machine.intro)
          ? toMain({ ...machine, target: 'main' })
          : toIntro({ ...machine, target: 'main' });
        return { ...back, finished: true };
      }
    }
    return undefined;
  },
};
