import { describe, expect, it } from 'vitest';
import { ANIMATIONS, type MascotAnimation } from './animations';
import {
  initialMascot,
  stepMascot,
  type MascotAnimations,
  type MascotEvent,
  type MascotMachine,
} from './mascotMachine';

const joyful = ANIMATIONS.once.joyful;
const wink = ANIMATIONS.once.wink;
const loop: MascotAnimation = { type: 'clip', id: 'loop:leftright', clip: 'leftright', mode: 'loop' };
const resting = ANIMATIONS.static;
const onceMain = ANIMATIONS.once.amazed;

const S = { type: 'REQUEST_START' } as const;
const E = { type: 'REQUEST_END' } as const;
const D = { type: 'DONE' } as const;
const once = (animation: MascotAnimation): MascotEvent => ({ type: 'PLAY_ONCE', animation });
const switchMain = (main: MascotAnimation): MascotEvent => ({ type: 'SWITCH_ANIMATIONS', animations: { main } });

function run(animations: Partial<MascotAnimations>, events: MascotEvent[]) {
  let machine: MascotMachine = initialMascot(animations);
  const played: string[] = [];
  let finished = 0;
  for (const event of events) {
    const before = machine.play;
    const next = stepMascot(machine, event);
    machine = next.machine;
    if (next.finished) finished += 1;
    if (machine.play !== before) played.push(machine.current.id);
  }
  return { machine, played, finished };
}

describe('the mascot machine', () => {
  it.each<[string, Partial<MascotAnimations>, MascotEvent[], Partial<MascotMachine>, string[], number]>([
    ['appears with its intro', { main: loop }, [S], { state: 'intro', target: 'main' }, ['intro:reveal'], 0],
    [
      'without an intro starts main at once',
      { intro: ANIMATIONS.none, main: loop },
      [S],
      { state: 'main' },
      ['loop:leftright'],
      0,
    ],
    [
      'after the intro loops main',
      { main: loop },
      [S, D, D, D],
      { state: 'main' },
      ['intro:reveal', 'loop:leftright', 'loop:leftright', 'loop:leftright'],
      0,
    ],
    [
      'a main played once holds its end',
      { main: onceMain },
      [S, D, D],
      { state: 'main', mainDone: true },
      ['intro:reveal', 'once:amazed'],
      0,
    ],
    [
      'a static main stays on DONE',
      { main: resting },
      [S, D, D],
      { state: 'main', mainDone: false },
      ['intro:reveal', 'static'],
      0,
    ],
    [
      'a looping main ends the loop before its outro',
      { main: loop },
      [S, D, E],
      { state: 'main', target: 'outro' },
      ['intro:reveal', 'loop:leftright'],
      0,
    ],
    [
      "the outro follows the loop's end",
      { main: loop },
      [S, D, E, D],
      { state: 'outro' },
      ['intro:reveal', 'loop:leftright', 'outro:disappear'],
      0,
    ],
    [
      'the outro ends in idle and reports',
      { main: loop },
      [S, D, E, D, D],
      { state: 'idle', target: 'idle' },
      ['intro:reveal', 'loop:leftright', 'outro:disappear'],
      1,
    ],
    [
      'a resting main leaves at once',
      { main: resting },
      [S, D, E],
      { state: 'outro' },
      ['intro:reveal', 'static', 'outro:disappear'],
      0,
    ],
    [
      'without an outro a resting main goes idle at once',
      { main: resting, outro: ANIMATIONS.none },
      [S, D, E],
      { state: 'idle' },
      ['intro:reveal', 'static'],
      1,
    ],
    [
      'made invisible during its intro still plays main once',
      { main: loop },
      [S, E, D],
      { state: 'main', target: 'outro' },
      ['intro:reveal', 'loop:leftright'],
      0,
    ],
    [
      '... and then leaves',
      { main: loop },
      [S, E, D, D, D],
      { state: 'idle' },
      ['intro:reveal', 'loop:leftright', 'outro:disappear'],
      1,
    ],
    [
      'made invisible during its intro with a resting main goes on to the outro',
      { main: resting },
      [S, E, D],
      { state: 'outro' },
      ['intro:reveal', 'outro:disappear'],
      0,
    ],
    [
      'visible again during its outro comes back with the intro',
      { main: loop },
      [S, D, E, D, S, D],
      { state: 'intro', target: 'main' },
      ['intro:reveal', 'loop:leftright', 'outro:disappear', 'intro:reveal'],
      1,
    ],
    [
      'visible again during its intro just carries on',
      { main: loop },
      [S, E, S, D, D],
      { state: 'main', target: 'main' },
      ['intro:reveal', 'loop:leftright', 'loop:leftright'],
      0,
    ],
    [
      "a once-animation during a loop waits for the loop's end",
      { main: loop },
      [S, D, once(joyful)],
      { state: 'main', pending: joyful },
      ['intro:reveal', 'loop:leftright'],
      0,
    ],
    [
      '... plays at the end of the loop, then main again',
      { main: loop },
      [S, D, once(joyful), D, D],
      { state: 'main', pending: undefined },
      ['intro:reveal', 'loop:leftright', 'once:joyful', 'loop:leftright'],
      0,
    ],
    [
      'a once-animation over a resting main plays at once',
      { main: resting },
      [S, D, once(joyful)],
      { state: 'play_once' },
      ['intro:reveal', 'static', 'once:joyful'],
      0,
    ],
    [
      'a once-animation over a finished main plays at once',
      { main: onceMain },
      [S, D, D, once(joyful)],
      { state: 'play_once' },
      ['intro:reveal', 'once:amazed', 'once:joyful'],
      0,
    ],
    [
      'a once-animation asked during the intro follows it',
      { main: loop },
      [S, once(joyful), D],
      { state: 'play_once' },
      ['intro:reveal', 'once:joyful'],
      0,
    ],
    [
      'two once-animations play one after the other',
      { main: resting },
      [S, D, once(joyful), once(wink), D, D],
      { state: 'main' },
      ['intro:reveal', 'static', 'once:joyful', 'once:wink', 'static'],
      0,
    ],
    [
      'invisible during a once-animation leaves after it',
      { main: loop },
      [S, once(joyful), D, E, D],
      { state: 'outro' },
      ['intro:reveal', 'once:joyful', 'outro:disappear'],
      0,
    ],
    [
      "a new main over a loop waits for the loop's end",
      { main: loop },
      [S, D, switchMain(resting)],
      { state: 'main', main: resting, current: loop },
      ['intro:reveal', 'loop:leftright'],
      0,
    ],
    [
      '... and comes at that end',
      { main: loop },
      [S, D, switchMain(resting), D],
      { state: 'main', current: resting },
      ['intro:reveal', 'loop:leftright', 'static'],
      0,
    ],
    [
      'a new main over a resting one starts at once',
      { main: resting },
      [S, D, switchMain(loop)],
      { state: 'main', current: loop },
      ['intro:reveal', 'static', 'loop:leftright'],
      0,
    ],
    [
      'a new main while idle is kept for the start',
      {},
      [switchMain(loop), S, D],
      { state: 'main', current: loop },
      ['intro:reveal', 'loop:leftright'],
      0,
    ],
    [
      'visible again after a finished once-main replays it',
      { main: onceMain },
      [S, D, D, S],
      { state: 'main', mainDone: false },
      ['intro:reveal', 'once:amazed', 'once:amazed'],
      0,
    ],
    ['DONE while idle reports finished', {}, [D], { state: 'idle' }, [], 1],
    ['invisible while idle stays idle', {}, [E], { state: 'idle', target: 'idle' }, [], 0],
  ])('%s', (_, animations, events, expected, played, finished) => {
    const result = run(animations, events);
    expect(result.machine).toMatchObject(expected);
    expect(result.played).toEqual(played);
    expect(result.finished).toBe(finished);
  });
});
