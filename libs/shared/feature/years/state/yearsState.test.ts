import { describe, expect, it } from 'vitest';
import { editYears, reduceYears, rootWith, task, year, yearsStateOf } from '../testing/fixtures';
import { YearsForeignTypes, YearsTypes, yearsInitialState, type YearsActions } from './yearsState';

const listed = (years = [year('a'), year('b')], activeYearId?: string): YearsActions => ({
  type: YearsTypes.FETCH_YEARS_SUCCEEDED,
  payload: { years, activeYearId },
});

describe('years list', () => {
  it('keeps the received order and settles the request', () => {
    const state = yearsStateOf([{ type: YearsTypes.FETCH_YEARS_REQUESTED }, listed([year('b'), year('a')])]);
    expect(state.yearIds).toEqual(['b', 'a']);
    expect(state.fetchingYears).toBe('done');
  });

  it('overlays the stored metadata field by field with the received one', () => {
    const state = yearsStateOf([
      listed([year('a', { metadata: { nextTaskId: 't1', readyForSubmission: false, mandatoryReason: 'm' } })]),
      listed([year('a', { metadata: { readyForSubmission: true } })]),
    ]);
    expect(state.yearIndex.a.year?.metadata).toEqual({
      nextTaskId: 't1',
      readyForSubmission: true,
      mandatoryReason: 'm',
    });
  });

  it('takes the active year from the list only while none is set', () => {
    const opened = yearsStateOf([
      { type: YearsTypes.FETCH_YEAR_REQUESTED, payload: { yearId: 'b' } },
      listed(undefined, 'a'),
    ]);
    expect(opened.activeYearId).toBe('b');
    expect(yearsStateOf([listed(undefined, 'a')]).activeYearId).toBe('a');
  });

  it('keeps the tasks of a year loaded before', () => {
    const state = yearsStateOf([
      { type: YearsTypes.FETCH_YEAR_SUCCEEDED, payload: { year: year('a', { tasks: [task('t1')] }) } },
      listed([year('a', { title: 'neu' })]),
    ]);
    expect(state.yearIndex.a.taskIds).toEqual(['t1']);
    expect(state.yearIndex.a.year?.title).toBe('neu');
  });

  it.each([
    ['failed', { type: YearsTypes.FETCH_YEARS_FAILED }],
    ['none', { type: YearsTypes.FETCH_YEARS_DISCARDED, payload: { previous: 'none' } }],
    ['done', { type: YearsTypes.FETCH_YEARS_DISCARDED, payload: { previous: 'done' } }],
  ] as const)('settles the request as %s', (expected, action) => {
    expect(yearsStateOf([{ type: YearsTypes.FETCH_YEARS_REQUESTED }, action as YearsActions]).fetchingYears).toBe(
      expected,
    );
  });
});

describe('single year', () => {
  const base = rootWith([year('y', { tasks: [task('t1', { inEditMode: true }), task('t2')] })]).years;
  const received = (context?: 'year' | 'task', resetMessagesOf?: string): YearsActions => ({
    type: YearsTypes.FETCH_YEAR_SUCCEEDED,
    payload: {
      year: year('y', { tasks: [task('t2'), task('t1', { inEditMode: false }), task('t3', { inEditMode: true })] }),
      context,
      resetMessagesOf,
    },
  });

  it('replaces task records and order', () => {
    const state = reduceYears(base, received('year'));
    expect(state.yearIndex.y.taskIds).toEqual(['t2', 't1', 't3']);
    expect(state.yearIndex.y.taskIndex.t1.task?.inEditMode).toBe(false);
  });

  it('keeps the stored edit flag when loaded for a task, but takes it for a task seen first', () => {
    const state = reduceYears(base, received('task'));
    expect(state.yearIndex.y.taskIndex.t1.task?.inEditMode).toBe(true);
    expect(state.yearIndex.y.taskIndex.t3.task?.inEditMode).toBe(true);
  });

  it("drops a client-side edit and, when asked, one task's messages while the others keep theirs", () => {
    const message = { id: 'm1', role: 'bot' as const, timestamp: '' };
    const withMessages = editYears({ years: base } as never, (draft) => {
      Object.assign(draft.yearIndex.y.taskIndex.t1, {
        messageIds: ['m1'],
        messageIndex: { m1: message },
        editing: { startId: 'm1', patchId: 'm1' },
        sendPending: true,
        sendError: 409,
        progress: 0.5,
      });
      draft.yearIndex.y.taskIndex.t2.editing = { startId: 'm9' };
      Object.assign(draft.yearIndex.y.taskIndex.t2, { messageIds: ['m2'], messageIndex: { m2: message } });
    }).years;

    const kept = reduceYears(withMessages, received('year')).yearIndex.y.taskIndex;
    expect(kept.t1).toMatchObject({ messageIds: ['m1'], progress: 0.5 });
    expect(kept.t1.editing).toBeUndefined();
    expect(kept.t2.editing).toEqual({ startId: 'm9' });

    const afterAbort = reduceYears(withMessages, received('year', 't1')).yearIndex.y.taskIndex;
    const reset = afterAbort.t1;
    expect(reset).toMatchObject({ messageIds: [], messageIndex: {}, sendPending: false });
    expect(reset.sendError).toBeUndefined();
    expect(reset.progress).toBeUndefined();
    expect(afterAbort.t2).toMatchObject({ messageIds: ['m2'], messageIndex: { m2: message } });
  });
});

describe('year restart', () => {
  it('copies the year fields and empties every task, keeping earlier answers in the index', () => {
    const loaded = rootWith([year('y', { status: 'ready', refund: 500, tasks: [task('a', { status: 'done' })] })]);
    const started = editYears(loaded, (draft) => {
      Object.assign(draft.yearIndex.y.taskIndex.a, {
        messageIds: ['m1'],
        messageIndex: { m1: { id: 'm1', role: 'user', timestamp: '' } },
        progress: 1,
        sendError: 500,
      });
    }).years;
    const state = reduceYears(started, {
      type: YearsTypes.RESTART_YEAR_SUCCESS_V2,
      payload: { yearId: 'y', tasks: [task('a'), task('b')], refund: 0, status: 'open', version: '2', metadata: {} },
    });
    expect(state.yearIndex.y.year).toMatchObject({ status: 'open', refund: 0, version: '2', metadata: {} });
    expect(state.yearIndex.y.taskIds).toEqual(['a', 'b']);
    expect(state.yearIndex.y.taskIndex.a).toMatchObject({
      messageIds: [],
      sendPending: false,
      task: { status: 'open' },
    });
    expect(state.yearIndex.y.taskIndex.a.messageIndex.m1).toBeDefined();
    expect(state.yearIndex.y.taskIndex.a.progress).toBeUndefined();
  });
});

describe('actions of other features', () => {
  const base = rootWith([year('y', { refund: 321 })]).years;

  it.each([
    [true, 'pay_later_waiting'],
    [false, 'in_progress'],
  ])('payment with payLater %s sets %s', (payLater, status) => {
    expect(
      reduceYears(base, { type: YearsForeignTypes.PAY, payload: { yearId: 'y', payLater } }).yearIndex.y.year
        ?.paymentStatus,
    ).toBe(status);
  });

  it('marks a sent year with a submission record of its current refund', () => {
    const state = reduceYears(base, {
      type: YearsForeignTypes.SUBMIT_DECLARATION_SUCCEEDED,
      payload: { yearId: 'y', submitId: 's9' },
    });
    expect(state.yearIndex.y.year).toMatchObject({ status: 'sent', submission: { id: 's9', refund: 321 } });
    expect(Date.parse(state.yearIndex.y.year!.submission!.date)).not.toBeNaN();
  });

  it('follows the legacy bot switch and resets everything at sign-out', () => {
    expect(reduceYears(base, { type: YearsForeignTypes.SWITCH_BOT, payload: { botId: 'bot-1' } }).activeYearId).toBe(
      'bot-1',
    );
    expect(reduceYears(base, { type: YearsForeignTypes.LOGOUT_SUCCEEDED })).toEqual(yearsInitialState);
  });
});

describe('task messages and context', () => {
  it('stores a help text on a known content message only, and the context as given', () => {
    const withMessage = editYears(rootWith([]), (draft) => {
      draft.yearIndex.y = {
        taskIndex: {
          t: {
            messageIds: ['m'],
            messageIndex: { m: { id: 'm', role: 'bot', timestamp: '', message: { type: 'text', helpId: 'h' } } },
          },
        },
        taskIds: [],
      };
    }).years;
    const info = { heading: 'Hilfe' };
    const state = yearsStateOf(
      [
        { type: YearsTypes.UPDATE_MESSAGE_INFO_V2, payload: { yearId: 'y', taskId: 't', messageId: 'm', info } },
        { type: YearsTypes.UPDATE_MESSAGE_INFO_V2, payload: { yearId: 'y', taskId: 't', messageId: 'unknown', info } },
        { type: YearsTypes.UPDATE_MESSAGE_INFO_V2, payload: { yearId: 'nope', taskId: 't', messageId: 'm', info } },
        { type: YearsTypes.UPDATE_TASK_CONTEXT, payload: { yearId: 'y', taskId: 't' } },
      ],
      withMessage,
    );
    expect(state.yearIndex.y.taskIndex.t.messageIndex.m.message?.info).toEqual(info);
    expect(Object.keys(state.yearIndex.y.taskIndex.t.messageIndex)).toEqual(['m']);
    expect(Object.keys(state.yearIndex)).toEqual(['y']);
    expect(state.context).toEqual({ yearId: 'y', taskId: 't' });
  });
});
