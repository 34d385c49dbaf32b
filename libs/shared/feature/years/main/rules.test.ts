import { describe, expect, it } from 'vitest';
import { getTaskUIState, hasStartedWithYear, yearActionStatus, yearParamOf } from './rules';
import { task, year } from '../testing/fixtures';

const delivered = { id: 's1', date: '2025-03-01T10:00:00Z', refund: 120 };

describe('year action status', () => {
  // prettier-ignore
  it.each([
    ['unsupported beats everything', year('y', { status: 'unsupported', submission: delivered }), [task('a', { inEditMode: true })], 'unsupported'],
    ['delivered and ready again, even with a task in edit mode', year('y', { status: 'ready', submission: delivered }), [task('a', { inEditMode: true })], 'editedAfterSubmission'],
    ['sent', year('y', { status: 'sent', submission: delivered }), [], 'submitted'],
    ['sent without submission record', year('y', { status: 'sent' }), [task('a', { needsRevalidation: true })], 'submitted'],
    ['ready, never delivered', year('y', { status: 'ready' }), [task('a', { inEditMode: true })], 'readyForSubmission'],
    ['edit before revalidation', year('y'), [task('a', { needsRevalidation: true }), task('b', { inEditMode: true })], 'edit'],
    ['revalidation', year('y', { status: 'open' }), [task('a'), task('b', { needsRevalidation: true })], 'revalidation'],
    ['in progress', year('y'), [task('a', { status: 'done' })], 'inProgress'],
    ['no year record', undefined, [], 'inProgress'],
  ])('%s', (_, y, tasks, expected) => {
    expect(yearActionStatus(y, tasks)).toBe(expected);
  });
});

describe('has the user started the year', () => {
  // prettier-ignore
  it.each([
    ['no intro task, all open', year('y'), [task('a'), task('b')], true],
    ['intro open, others open', year('y'), [task('i', { intro: true }), task('a')], false],
    ['intro done', year('y'), [task('i', { intro: true, status: 'done' }), task('a')], true],
    ['intro open, another task editing', year('y'), [task('i', { intro: true }), task('a', { status: 'editing' })], true],
    ['a later intro task replaces an earlier one', year('y'), [task('i1', { intro: true, status: 'done' }), task('i2', { intro: true })], false],
    ['delivered before', year('y', { submission: delivered }), [task('i', { intro: true })], true],
    ['no tasks known', year('y'), [], true],
  ])('%s', (_, y, tasks, expected) => {
    expect(hasStartedWithYear(y, tasks)).toBe(expected);
  });
});

describe('year route parameter', () => {
  it.each([
    ['a regular year by its number', { id: 'y1', year: 2023, scope: 'production' }, '2023'],
    ['a test year by its id', { id: 'y2', year: 2023, scope: 'test' }, 'y2'],
    ['a year without number by its id', { id: 'y3', year: 0, scope: 'production' }, 'y3'],
  ])('%s', (_, y, expected) => {
    expect(yearParamOf(y)).toBe(expected);
  });
});

describe('task state on cards', () => {
  it.each([
    [{ status: 'done', needsRevalidation: true, inEditMode: true }, 'revalidation'],
    [{ status: 'done', inEditMode: true }, 'editMode'],
    [{ status: 'editing' }, 'editing'],
  ] as const)('%o → %s', (fields, expected) => {
    expect(getTaskUIState(fields)).toBe(expected);
  });
});
