import { describe, expect, it } from 'vitest';
import type { TaskOfYear } from '../types/year';
import { completedTasks, motivation, sectionOf, taskCardLook, tasksSections } from './overview';

type T = Pick<TaskOfYear, 'status' | 'priority' | 'needsRevalidation' | 'inEditMode' | 'blockedBy'> & { id: string };
const task = (id: string, fields: Partial<T> = {}): T => ({ id, status: 'open', priority: 'required', ...fields });

describe('task sections', () => {
  it.each<[string, Partial<T>, string | undefined]>([
    ['open required', {}, 'requiredAndRecommended'],
    ['open recommended', { priority: 'recommended' }, 'requiredAndRecommended'],
    ['open optional', { priority: 'optional' }, 'optional'],
    ['an unknown priority', { priority: 'someday' as never }, 'optional'],
    ['editing', { status: 'editing', priority: 'optional' }, 'wip'],
    ['unsupported', { status: 'unsupported' }, 'wip'],
    ['editing and needing revalidation', { status: 'editing', needsRevalidation: true }, 'revalidation'],
    ['done', { status: 'done' }, undefined],
    // Mended: a done task that needs revalidation used to vanish from every section.
    ['done and needing revalidation', { status: 'done', needsRevalidation: true }, 'revalidation'],
  ])('%s', (_, fields, section) => {
    expect(sectionOf(task('t', fields))).toBe(section);
  });

  it('keeps the year order inside sections and leaves empty sections out', () => {
    const tasks = [
      task('a', { priority: 'optional' }),
      task('b', { status: 'done' }),
      task('c'),
      task('d', { status: 'done', needsRevalidation: true }),
      task('e', { priority: 'optional' }),
    ];
    expect(tasksSections(tasks).map((s) => [s.kind, s.tasks.map((t) => t.id)])).toEqual([
      ['revalidation', ['d']],
      ['requiredAndRecommended', ['c']],
      ['optional', ['a', 'e']],
    ]);
    expect(completedTasks(tasks).map((t) => t.id)).toEqual(['b']);
  });
});

describe('task cards', () => {
  it.each<[string, Partial<T>, ReturnType<typeof taskCardLook>]>([
    ['open', {}, { badge: 'open', locked: false, selected: undefined, muted: false, opensIntro: true }],
    [
      'open optional',
      { priority: 'optional' },
      { badge: 'open', locked: false, selected: undefined, muted: true, opensIntro: true },
    ],
    [
      'editing',
      { status: 'editing' },
      { badge: 'editing', locked: false, selected: 'brand', muted: false, opensIntro: false },
    ],
    [
      'in edit mode',
      { status: 'done', inEditMode: true },
      { badge: 'editMode', locked: false, selected: 'warning', muted: false, opensIntro: false },
    ],
    [
      'needing revalidation',
      { status: 'done', needsRevalidation: true },
      { badge: 'revalidation', locked: false, selected: 'warning', muted: false, opensIntro: false },
    ],
    [
      'done',
      { status: 'done' },
      { badge: 'done', locked: false, selected: undefined, muted: false, opensIntro: false },
    ],
    [
      'unsupported',
      { status: 'unsupported' },
      { badge: 'unsupported', locked: false, selected: undefined, muted: false, opensIntro: false },
    ],
    [
      'read-only and editing',
      { status: 'editing', blockedBy: 'x' },
      { badge: 'editing', locked: true, selected: undefined, muted: false, opensIntro: false },
    ],
    [
      'read-only and open',
      { blockedBy: 'x' },
      { badge: 'open', locked: true, selected: undefined, muted: false, opensIntro: false },
    ],
  ])('%s', (_, fields, look) => {
    expect(taskCardLook(task('t', fields))).toEqual(look);
  });
});

describe('motivation of the completed-tasks sheet', () => {
  const progress = (done: number, open: number, optionalDone = 0) => [
    ...Array.from({ length: done }, (_, i) => task(`d${i}`, { status: 'done' })),
    ...Array.from({ length: open }, (_, i) => task(`o${i}`)),
    ...Array.from({ length: optionalDone }, (_, i) => task(`x${i}`, { status: 'done', priority: 'optional' })),
  ];
  it.each([
    ['submitted', 'submitted', progress(0, 3), { key: 'motivationSubmitted' }],
    ['edited after submission', 'editedAfterSubmission', progress(3, 0), { key: 'motivationEditedAfterSubmission' }],
    ['none done', 'inProgress', progress(0, 5, 2), { key: 'motivationStart' }],
    ['one done', 'inProgress', progress(1, 4), { key: 'motivationFirst' }],
    ['two of six done', 'inProgress', progress(2, 4), { key: 'motivationLessThanHalf', count: 2 }],
    ['half done, three left', 'inProgress', progress(3, 3), { key: 'motivationMoreThanHalf', count: 3 }],
    ['one left', 'inProgress', progress(3, 1), { key: 'motivationLast' }],
    ['all done', 'inProgress', progress(4, 0), { key: 'motivationDone' }],
    ['ready for submission', 'readyForSubmission', progress(4, 0), undefined],
  ] as const)('%s', (_, status, tasks, expected) => {
    expect(motivation(status, tasks)).toEqual(expected);
  });
});
