import { describe, expect, it } from 'vitest';
import { createSendError } from './sendError';
import {
  initialPills,
  pillsReducer,
  type ChatPillValues,
  type PillName,
  type PillsEvent,
  type PillsModel,
  type PillState,
} from './pills';

const values = (fields: Partial<ChatPillValues> = {}): ChatPillValues => ({ refund: 0, edit: false, ...fields });
const sendError = createSendError('q1', async () => undefined);
const failed = { type: 'error', error: sendError } as const;

/** Lets every move play to its end, as the screen does once each animation finished. */
function settle(model: PillsModel): PillsModel {
  let now = model;
  for (let guard = 0; now.moving && guard < 20; guard++) now = pillsReducer(now, { type: 'settled' });
  return now;
}

const run = (start: ChatPillValues, events: PillsEvent[]) =>
  events.reduce((model, event) => settle(pillsReducer(model, event)), initialPills(start));

const states = (model: PillsModel) =>
  Object.fromEntries(Object.entries(model.pills).map(([name, pill]) => [name, pill.state])) as Record<
    PillName,
    PillState
  >;

describe('the pills of a task', () => {
  it.each<[string, ChatPillValues, Partial<Record<PillName, PillState>>]>([
    ['nothing to show', values(), { refund: 'none', mandatory: 'none', network: 'none', edit: 'none' }],
    [
      'a refund and a reason: the refund ranks higher',
      values({ refund: 80, mandatory: 'Pflicht' }),
      { refund: 'active', mandatory: 'idle' },
    ],
    ['a back payment still shows', values({ refund: -20 }), { refund: 'active' }],
    ['an edit outranks the refund', values({ refund: 80, edit: true }), { edit: 'active', refund: 'idle' }],
    [
      'a failed send outranks everything',
      values({ refund: 80, edit: true, network: failed }),
      { network: 'active', edit: 'idle', refund: 'idle' },
    ],
    [
      'a slow send ranks last',
      values({ mandatory: 'Pflicht', network: { type: 'pending' } }),
      { mandatory: 'active', network: 'idle' },
    ],
  ])('start afresh without moving: %s', (_, start, expected) => {
    const model = initialPills(start);
    expect(model.moving).toBeUndefined();
    expect(states(model)).toMatchObject(expected);
  });

  it.each<[string, ChatPillValues, ChatPillValues[], Partial<Record<PillName, PillState>>]>([
    ['a growing refund previews', values({ refund: 10 }), [values({ refund: 50 })], { refund: 'preview' }],
    ['a refund from nothing previews', values(), [values({ refund: 50 })], { refund: 'preview' }],
    [
      'a shrinking refund only changes its amount',
      values({ refund: 50 }),
      [values({ refund: 10 })],
      { refund: 'active' },
    ],
    [
      'a refund that shrinks while previewing keeps previewing',
      values({ refund: 10 }),
      [values({ refund: 50 }), values({ refund: 30 })],
      { refund: 'preview' },
    ],
    ['a refund back to 0 hides', values({ refund: 50 }), [values()], { refund: 'none' }],
    [
      'a failed send previews and pushes the others back',
      values({ refund: 50, edit: true }),
      [values({ refund: 50, edit: true, network: failed })],
      { network: 'preview', edit: 'idle', refund: 'idle' },
    ],
    [
      'a send that recovers hides its pill',
      values({ edit: true, network: failed }),
      [values({ edit: true })],
      { network: 'none' },
    ],
    [
      'an edit that starts previews',
      values({ refund: 50 }),
      [values({ refund: 50, edit: true })],
      { edit: 'preview', refund: 'idle' },
    ],
  ])('%s', (_, start, changes, expected) => {
    const model = run(
      start,
      changes.map((next) => ({ type: 'values', values: next })),
    );
    expect(states(model)).toMatchObject(expected);
  });

  it('closes a preview when its time is up and gives the row back to the first pill', () => {
    let model = run(values({ mandatory: 'Pflicht' }), [
      { type: 'values', values: values({ mandatory: 'Pflicht', refund: 40 }) },
    ]);
    expect(states(model)).toMatchObject({ refund: 'preview', mandatory: 'idle' });
    model = settle(pillsReducer(model, { type: 'previewEnded', pill: 'refund' }));
    expect(states(model)).toMatchObject({ refund: 'active', mandatory: 'idle' });
  });

  it('moves one pill at a time, and nothing while a preview rests', () => {
    let model = initialPills(values({ refund: 10, mandatory: 'Pflicht' }));
    model = pillsReducer(model, { type: 'values', values: values({ refund: 90, mandatory: 'Pflicht', edit: true }) });
    // Two pills have somewhere to go; the first move is on screen and the other waits for it.
    const moves: [PillName | undefined, Record<PillName, PillState>][] = [[model.moving, states(model)]];
    while (model.moving) {
      model = pillsReducer(model, { type: 'settled' });
      moves.push([model.moving, states(model)]);
    }
    for (let i = 1; i < moves.length; i++) {
      const [before, after] = [moves[i - 1][1], moves[i][1]];
      const changed = (Object.keys(after) as PillName[]).filter((name) => before[name] !== after[name]);
      expect(changed.length).toBeLessThanOrEqual(1);
    }
    // The edit, first visible, previews and holds the row: the refund keeps waiting for its preview.
    expect(states(model)).toMatchObject({ edit: 'preview', refund: 'active', mandatory: 'idle' });
    expect(model.pills.refund.target).toBe('preview');
    model = settle(pillsReducer(model, { type: 'previewEnded', pill: 'edit' }));
    expect(states(model)).toMatchObject({ edit: 'active', refund: 'preview' });
  });

  it('passes through the short form when a hidden pill opens and an open one hides', () => {
    let model = initialPills(values());
    model = pillsReducer(model, { type: 'values', values: values({ refund: 30 }) });
    expect(model.pills.refund).toEqual({ state: 'active', target: 'preview' });
    model = settle(model);
    model = pillsReducer(model, { type: 'values', values: values() });
    // Not the first visible pill any more, so the short form is the idle one.
    expect(model.pills.refund).toEqual({ state: 'idle', target: 'none' });
    expect(settle(model).pills.refund.state).toBe('none');
  });

  it('keeps only the first visible pill active at every step', () => {
    let model = initialPills(values({ refund: 10, mandatory: 'Pflicht', edit: true }));
    const steps: PillsEvent[] = [
      { type: 'values', values: values({ refund: 10, mandatory: 'Pflicht', edit: true, network: failed }) },
      { type: 'previewEnded', pill: 'network' },
      { type: 'values', values: values({ refund: 10, mandatory: 'Pflicht', edit: true }) },
      { type: 'values', values: values({ refund: 10, mandatory: 'Pflicht' }) },
    ];
    for (const event of steps) {
      model = pillsReducer(model, event);
      for (; ; model = pillsReducer(model, { type: 'settled' })) {
        expect(Object.values(states(model)).filter((state) => state === 'active').length).toBeLessThanOrEqual(1);
        if (!model.moving) break;
      }
    }
    expect(states(model)).toMatchObject({ refund: 'active', mandatory: 'idle', edit: 'none', network: 'none' });
  });

  it('opens one pill at a time on request and holds it open across changes', () => {
    let model = run(values({ refund: 10, mandatory: 'Pflicht' }), [{ type: 'open', pill: 'mandatory' }]);
    expect(states(model)).toMatchObject({ mandatory: 'expanded', refund: 'active' });
    model = settle(pillsReducer(model, { type: 'open', pill: 'refund' }));
    expect(states(model)).toMatchObject({ refund: 'expanded', mandatory: 'idle' });
    // A new amount while open keeps it open instead of previewing.
    model = settle(pillsReducer(model, { type: 'values', values: values({ refund: 99, mandatory: 'Pflicht' }) }));
    expect(states(model)).toMatchObject({ refund: 'expanded' });
    model = settle(pillsReducer(model, { type: 'close', pill: 'refund' }));
    expect(states(model)).toMatchObject({ refund: 'active', mandatory: 'idle' });
  });

  it('ignores a preview end after the user opened the pill, and opening a hidden pill', () => {
    let model = run(values(), [
      { type: 'values', values: values({ refund: 40 }) },
      { type: 'open', pill: 'refund' },
    ]);
    model = settle(pillsReducer(model, { type: 'previewEnded', pill: 'refund' }));
    expect(states(model).refund).toBe('expanded');
    expect(settle(pillsReducer(model, { type: 'open', pill: 'edit' })).pills.edit.state).toBe('none');
  });
});
