import { describe, expect, it } from 'vitest';
import type { SectionProgress } from '@quorvanta/sdk';
import { introText, segmentViews, type ReadingPlace, type SectionState } from './segments';

type Row = [id: string, state: SectionState, size: number, count: number];

/** Sections in order; segments of those not skipped, as the section progress lays them out. */
function progressOf(rows: Row[]) {
  const sections: SectionProgress[] = rows.map(([id, state, size, count], index) => ({
    index,
    section: {
      id,
      title: `T${id}`,
      description: '',
      emoji: '',
      estimatedLength: size,
      position: index,
      messageIds: [],
    },
    messageIds: Array.from({ length: count }, (_, i) => `${id}${i}`),
    state,
    size,
    progress: size === 0 ? 0 : count / size,
  }));
  let to = 0;
  const segments = sections
    .filter((entry) => entry.state !== 'skipped')
    .map((entry) => ({ key: entry.section.id, from: to, to: (to += entry.size) }));
  return { sections, segments, max: to };
}

// a: 0–4, b: 4–8 (c skipped), d: 8–18 where the chat stands, e: 18–24 to come.
const chat = progressOf([
  ['a', 'done', 4, 4],
  ['b', 'done', 4, 4],
  ['c', 'skipped', 3, 0],
  ['d', 'active', 10, 5],
  ['e', 'inactive', 6, 0],
]);

const drawn = (place?: ReadingPlace) =>
  segmentViews(chat, place)
    .map((view) => `${view.section.section.id}${view.active ? '*' : ''}:${Math.round(view.fill * 100)}`)
    .join(' ');

describe('the progress bar segments', () => {
  it.each([
    ['its own progress before any scrolling', undefined, 'a:100 b:100 d*:50 e:0'],
    ['the reader halfway through the second section', { position: 6, atStart: false }, 'a:100 b*:50 d:0 e:0'],
    ['the reader in the first section', { position: 1, atStart: false }, 'a*:25 b:0 d:0 e:0'],
    ['the list at its start: the first segment empty', { position: 3, atStart: true }, 'a*:0 b:0 d:0 e:0'],
    ['at a border the full segment stays current', { position: 4, atStart: false }, 'a*:100 b:0 d:0 e:0'],
    ['…unless the next is where the chat stands', { position: 8, atStart: false }, 'a:100 b:100 d*:0 e:0'],
    ['no message with a section in view', { position: undefined, atStart: false }, 'a*:0 b:0 d:0 e:0'],
    ['the reader past every segment', { position: 30, atStart: false }, 'a:100 b:100 d:100 e*:100'],
  ])('%s', (_, place, expected) => {
    expect(drawn(place)).toBe(expected);
  });

  it('keeps one segment current when the chat has no open section', () => {
    const finished = progressOf([
      ['a', 'done', 4, 4],
      ['b', 'done', 3, 3],
      ['c', 'inactive', 5, 0],
    ]);
    expect(segmentViews(finished).map((view) => view.active)).toEqual([false, true, false]);
  });
});

describe('the overview’s introduction', () => {
  const at = (progress: number, rows: Row[]) => ({ ...progressOf(rows), progress, max: 10 });
  const active: Row[] = [
    ['a', 'done', 4, 4],
    ['b', 'active', 6, 2],
  ];
  const noneActive: Row[] = [
    ['a', 'done', 4, 4],
    ['b', 'done', 2, 2],
    ['c', 'inactive', 4, 0],
  ];
  it.each([
    ['everything', at(10, active), { key: 'allDone' }],
    ['beyond everything', at(12, active), { key: 'allDone' }],
    ['more than four fifths', at(8.5, active), { key: 'almostDone' }],
    ['exactly four fifths is only more than half', at(8, active), { key: 'halfDone' }],
    ['exactly half', at(5, active), { key: 'sectionEdit', title: 'Tb' }],
    ['little, in a section', at(2, active), { key: 'sectionEdit', title: 'Tb' }],
    ['little, the last section done', at(2, noneActive), { key: 'sectionDone', title: 'Tb' }],
    ['nothing at all', at(0, [['a', 'inactive', 4, 0]]), { key: 'motivation' }],
    ['an empty chat', { ...progressOf([]), progress: 0, max: 0 }, { key: 'motivation' }],
  ])('%s', (_, progress, expected) => {
    expect(introText(progress)).toEqual(expected);
  });
});
