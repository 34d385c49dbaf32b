import { describe, expect, it } from 'vitest';
import * as s from './selectors';
import { editYears, rootWith, task, year } from '../testing/fixtures';
import { YearsTypes } from '../state/yearsState';

const legacy2023 = year('legacy-23', { year: 2023, legacy: true });
const modern2023 = year('modern-23', { year: 2023 });
const modern2023b = year('modern-23b', { year: 2023 });
const legacy2022 = year('legacy-22', { year: 2022, legacy: true });
const test2024 = year('test-24', { year: 2024, scope: 'test' });

describe('mapping a route parameter to a year id', () => {
  const state = rootWith([legacy2023, modern2023, modern2023b, legacy2022, test2024]);
  it.each([
    ['2023', undefined, 'legacy-23'],
    ['2023', 'taskBased', 'modern-23'],
    ['2023', 'chatBased', 'legacy-23'],
    ['2022', 'taskBased', '2022'],
    ['2022', 'chatBased', 'legacy-22'],
    ['2021', undefined, '2021'],
    ['modern-23b', 'taskBased', 'modern-23b'],
    [2024, 'taskBased', 'test-24'],
  ] as const)('%s as %s → %s', (param, kind, expected) => {
    expect(s.getMappedYearId(state, param, kind)).toBe(expected);
  });

  it('answers the parameter itself before any year is loaded', () => {
    expect(s.getMappedYearId(rootWith([]), '2023', 'taskBased')).toBe('2023');
  });
});

describe('year route parameter of a stored year', () => {
  const state = rootWith([modern2023, test2024]);
  it.each([
    ['modern-23', '2023'],
    ['test-24', 'test-24'],
    ['unknown', 'unknown'],
  ])('%s → %s', (yearId, expected) => {
    expect(s.getYearParam(state, yearId)).toBe(expected);
  });
});

describe('task metadata: next and active task, readiness', () => {
  const tasks = [task('a', { status: 'done' }), task('b'), task('c')];
  const y = year('y', { tasks, metadata: { nextTaskId: 'b', activeTaskId: 'a', readyForSubmission: true } });
  // A task's own metadata arrives with its message responses.
  const withTaskMeta = editYears(rootWith([y]), (draft) => {
    draft.yearIndex.y.taskIndex.c.metadata = { nextTaskId: 'a', readyForSubmission: false };
  });

  it.each([
    ['year metadata without a task', undefined, 'b', 'a', true],
    ['a task without metadata falls back to the year', 'b', 'b', 'a', true],
    ['the task copy wins, also for absent fields', 'c', 'a', undefined, false],
  ])('%s', (_, taskId, next, active, ready) => {
    expect(s.getNextTask(withTaskMeta, 'y', taskId)?.id).toBe(next);
    expect(s.getActiveTask(withTaskMeta, 'y', taskId)?.id).toBe(active);
    expect(s.getReadyForSubmission(withTaskMeta, 'y', taskId)).toBe(ready);
  });

  it('is not ready without any metadata, and names no task for an unknown id', () => {
    const state = rootWith([year('z', { tasks, metadata: { nextTaskId: 'gone' } })]);
    expect(s.getReadyForSubmission(state, 'z')).toBe(false);
    expect(s.getNextTask(state, 'z')).toBeUndefined();
  });
});

describe('years list', () => {
  const five = ['a', 'b', 'c', 'd', 'e'].map((id) => year(id));
  it.each([
    ['five years collapsed', five, false, ['a', 'b', 'c', 'd']],
    ['five years opened', five, true, ['a', 'b', 'c', 'd', 'e']],
    ['one year (the introductory one)', [year('a')], true, []],
    ['two years', five.slice(0, 2), false, ['a', 'b']],
  ])('%s', (_, years, opened, ids) => {
    expect(s.getYearsForList(rootWith(years), opened).map((y) => y.id)).toEqual(ids);
  });

  it('groups years by number in list order', () => {
    const index = s.getYearsNumberIndex(rootWith([legacy2023, legacy2022, modern2023]));
    expect(index.get(2023)?.map((y) => y.id)).toEqual(['legacy-23', 'modern-23']);
  });
});

describe('submission values', () => {
  const submitted = year('sent', {
    status: 'sent',
    refund: 100,
    submission: { id: 'sub-1', date: '2025-01-01', refund: 90 },
  });
  const assessed = year('assessed', {
    refund: 100,
    submission: { id: 'sub-2', date: '2025-01-01', refund: 90, longTaxProcessingDuration: true },
    assessment: { refund: 80, objectionPeriodExpired: true },
  });
  const open = year('open', { refund: 100 });
  const state = rootWith(
    [submitted, assessed, open],
    [{ type: YearsTypes.FETCH_YEAR_REQUESTED, payload: { yearId: 'open' } }],
  );

  it('answers the submit id of the year asked for, not of the active year', () => {
    expect(s.getSubmitId(state, 'sent')).toBe('sub-1');
    expect(s.getSubmitId(state, 'assessed')).toBe('sub-2');
    expect(s.getSubmitId(state, 'open')).toBeUndefined();
  });

  it.each([
    ['sent', 90, 90, 'sent', false],
    ['assessed', 80, 90, 'sent', true],
    ['open', 100, 100, 'editing', false],
  ])('%s: corrected refund, refund of last delivery, status, done', (id, corrected, lastDelivered, status, done) => {
    expect(s.getCorrectedRefund(state, id)).toBe(corrected);
    expect(s.getRefundOfLastDelivered(state, id)).toBe(lastDelivered);
    expect(s.getYearStatusOfLastDelivered(state, id)).toBe(status);
    expect(s.getYearDone(state, id)).toBe(done);
  });
});

describe('tasks', () => {
  it('lists tasks in order, skipping ids without a record, and tells when all are done', () => {
    const loaded = rootWith([year('y', { tasks: [task('a', { status: 'done' }), task('b', { status: 'done' })] })]);
    const state = editYears(loaded, (draft) => void draft.yearIndex.y.taskIds.push('missing'));
    expect(s.getTasks(state, 'y').map((t) => t.id)).toEqual(['a', 'b']);
    expect(s.getAllTasksDone(state, 'y')).toBe(true);
    expect(s.getAllTasksDone(rootWith([year('empty', { tasks: [] })]), 'empty')).toBe(false);
  });

  it('finds the first intro task and the first task in edit mode', () => {
    const tasks = [
      task('a'),
      task('i1', { intro: true, inEditMode: true }),
      task('i2', { intro: true, inEditMode: true }),
    ];
    const state = rootWith([year('y', { tasks })]);
    expect(s.getIntroTask(state, 'y')?.id).toBe('i1');
    expect(s.getEditTask(state, 'y')?.id).toBe('i1');
    expect(s.getTaskIsReadonly(state, 'y', 'a')).toBe(false);
  });

  it('counts a task as read-only whenever blockedBy is set', () => {
    const state = rootWith([year('y', { tasks: [task('a', { blockedBy: { reason: 'x' } })] })]);
    expect(s.getTaskIsReadonly(state, 'y', 'a')).toBe(true);
    expect(s.getTaskProgress(state, 'y', 'a')).toBe(0);
  });

  it('turns an empty version into none', () => {
    const state = rootWith([year('a', { version: '' }), year('b', { version: '3' })]);
    expect(s.getYearVersion(state, 'a')).toBeUndefined();
    expect(s.getYearVersion(state, 'b')).toBe('3');
  });
});
