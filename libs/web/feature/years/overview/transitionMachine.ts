// The states a task screen passes through after a task's final message, as a pure step function: the
// chat stays a moment, leaves, the transition content waits for the user and for the next task, and the
// next task's chat comes in.

export type TransitionState =
  | 'waiting'
  | 'waitingForTransition'
  | 'transition.old'
  | 'transition.waiting.user'
  | 'transition.waiting.years'
  | 'transition.new';

export interface TransitionMachine {
  state: TransitionState;
  /** A target is known, so the route can move to the next task. */
  readyToSwitchTask: boolean;
  /** The route has been moved to the target during this transition. */
  switched: boolean;
}

export type TransitionEvent =
  | { type: 'final' }
  | { type: 'delayOver' }
  | { type: 'oldLeft' }
  | { type: 'canSwitch' }
  | { type: 'next' }
  | { type: 'newArrived' }
  /** The user went on to another task by other means before the transition moved the route. */
  | { type: 'leftElsewhere' };

export const initialTransition: TransitionMachine = { state: 'waiting', readyToSwitchTask: false, switched: false };

/** Entering a waiting state with a known target switches the task at once. */
const enterWaiting = (machine: TransitionMachine, state: TransitionState): TransitionMachine =>
  machine.readyToSwitchTask ? { ...machine, state, switched: true } : { ...machine, state };

export function stepTransition(machine: TransitionMachine, event: TransitionEvent): TransitionMachine {
  switch (event.type) {
    case 'final':
      return machine.state === 'waiting' ? { ...machine, state: 'waitingForTransition', switched: false } : machine;
    case 'delayOver':
      return machine.state === 'waitingForTransition' ? { ...machine, state: 'transition.old' } : machine;
    case 'oldLeft':
      return machine.state === 'transition.old' ? enterWaiting(machine, 'transition.waiting.user') : machine;
    case 'canSwitch': {
      const ready = { ...machine, readyToSwitchTask: true };
      if (machine.state === 'transition.waiting.user') return { ...ready, switched: true };
      if (machine.state === 'transition.waiting.years') return { ...ready, state: 'transition.new', switched: true };
      return ready;
    }
    case 'next':
      if (machine.state !== 'transition.waiting.user') return machine;
      return machine.switched
        ? { ...machine, state: 'transition.new' }
        : { ...machine, state: 'transition.waiting.years' };
    case 'newArrived':
      return machine.state === 'transition.new' ? { ...initialTransition } : machine;
    case 'leftElsewhere':
      return machine.switched ? machine : { ...initialTransition };
  }
}
