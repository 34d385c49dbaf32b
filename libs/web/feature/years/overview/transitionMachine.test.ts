import { describe, expect, it } from 'vitest';
import { initialTransition, stepTransition, type TransitionEvent, type TransitionMachine } from './transitionMachine';

const run = (events: TransitionEvent['type'][]): TransitionMachine =>
  events.reduce((machine, type) => stepTransition(machine, { type } as TransitionEvent), initialTransition);

describe('the task end transition', () => {
  it.each<[string, TransitionEvent['type'][], Partial<TransitionMachine>]>([
    ['the chat stays until the delay is over', ['final'], { state: 'waitingForTransition' }],
    ['the old chat leaves', ['final', 'delayOver'], { state: 'transition.old', switched: false }],
    [
      'a target known before the chat left switches as soon as it left',
      ['canSwitch', 'final', 'delayOver', 'oldLeft'],
      { state: 'transition.waiting.user', switched: true },
    ],
    [
      'a target arriving while the user reads switches at once',
      ['final', 'delayOver', 'oldLeft', 'canSwitch'],
      { state: 'transition.waiting.user', switched: true },
    ],
    [
      '"next" with the switch done brings the new chat',
      ['canSwitch', 'final', 'delayOver', 'oldLeft', 'next'],
      { state: 'transition.new' },
    ],
    [
      '"next" without a target waits for one',
      ['final', 'delayOver', 'oldLeft', 'next'],
      { state: 'transition.waiting.years', switched: false },
    ],
    [
      'the target arriving after "next" switches and brings the new chat',
      ['final', 'delayOver', 'oldLeft', 'next', 'canSwitch'],
      { state: 'transition.new', switched: true },
    ],
    [
      'the new chat in place ends the transition',
      ['canSwitch', 'final', 'delayOver', 'oldLeft', 'next', 'newArrived'],
      { state: 'waiting', readyToSwitchTask: false },
    ],
    ['"next" before the old chat left does nothing', ['final', 'next'], { state: 'waitingForTransition' }],
    ['leaving for another task before the transition calls it off', ['final', 'leftElsewhere'], { state: 'waiting' }],
    [
      'the route moved by the transition itself keeps it going',
      ['canSwitch', 'final', 'delayOver', 'oldLeft', 'leftElsewhere'],
      { state: 'transition.waiting.user', switched: true },
    ],
  ])('%s', (_, events, expected) => {
    expect(run(events)).toMatchObject(expected);
  });
});
