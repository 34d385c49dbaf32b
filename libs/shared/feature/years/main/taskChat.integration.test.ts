// A task-based year answered over the real back end on loopback: an anonymous user registers in the
// intro task through its client action, then answers every kind of question through the answer
// pipelines, and the refund follows; a stale question gets a conflict and the chat recovers.
import { describe, expect, it } from 'vitest';
import { createRootStore } from '@quorvanta/feature/store';
import { clientActionsSettled } from '@quorvanta/util';
import { anonymousStore, answerFor, answerOpenQuestion, withRealBackEnd } from '../testing/realYear';
import { fetchTaskMessages, sendTaskMessage } from './taskChat';
import { fetchYear, fetchYears } from './actions';
import { getTaskRequest, getVisibleTaskMessages } from './taskMessages';
import { getIntroTask, getTasks, getYear } from './selectors';

withRealBackEnd();

describe('a task-based year over the back end', () => {
  it('registers in the intro and answers every kind of question, the refund following', async () => {
    const store = await anonymousStore();
    const { years } = await store.dispatch(fetchYears(false));
    const yearId = years[0].id;
    await store.dispatch(fetchYear(yearId));
    const intro = getIntroTask(store.getState(), yearId)!;
    await store.dispatch(fetchTaskMessages({ yearId, taskId: intro.id }));

    const asked = new Set<string>();
    const first = await answerOpenQuestion(store, yearId, intro.id);
    expect(first).toMatchObject({ type: 'text', format: 'email' });
    await clientActionsSettled();
    // Registered: the account now has all its years.
    await expect.poll(() => store.getState().years.yearIds.length).toBeGreaterThan(1);

    const refundBefore = getYear(store.getState(), yearId)?.refund;
    for (const task of getTasks(store.getState(), yearId).filter((t) =>
      ['intro', 'personal', 'work', 'commute', 'expenses'].includes(t.id),
    )) {
      if (task.id !== intro.id) await store.dispatch(fetchTaskMessages({ yearId, taskId: task.id }));
      for (let guard = 0; getTaskRequest(store.getState(), yearId, task.id) && guard < 40; guard++)
        asked.add((await answerOpenQuestion(store, yearId, task.id)).type);
      const visible = getVisibleTaskMessages(store.getState(), yearId, task.id);
      expect(visible.at(-1)?.message?.type, `${task.id}: ${JSON.stringify(visible.slice(-3))}`).toBe('finalTask');
    }
    expect([...asked].sort()).toEqual(
      [
        'address',
        'autocomplete',
        'date',
        'form',
        'multiSelect',
        'multipleChoice',
        'number',
        'text',
        'timespan',
        'yesNo',
      ].sort(),
    );
    expect(getYear(store.getState(), yearId)?.refund).not.toBe(refundBefore);
  }, 60_000);

  it('recovers when the question was answered elsewhere', async () => {
    const store = await anonymousStore();
    const { years } = await store.dispatch(fetchYears(false));
    const yearId = years[0].id;
    await store.dispatch(fetchYear(yearId));
    const taskId = getIntroTask(store.getState(), yearId)!.id;
    await store.dispatch(fetchTaskMessages({ yearId, taskId }));
    const stale = getTaskRequest(store.getState(), yearId, taskId)!;

    // A second window of the same account answers first.
    const other = createRootStore({ preloadedState: { user: store.getState().user } });
    await other.dispatch(fetchYear(yearId));
    await other.dispatch(fetchTaskMessages({ yearId, taskId }));
    const value = await answerFor(stale);
    expect(await other.dispatch(sendTaskMessage(value, stale, { yearId, taskId }))).toBe('sent');

    let told = 0;
    const outcome = await store.dispatch(
      sendTaskMessage(value, stale, { yearId, taskId }, (finish) => {
        told += 1;
        return finish();
      }),
    );
    expect(outcome).toBe('sent');
    expect(told).toBe(1);
    // The reload shows the other window's answer and the question after it.
    expect(getTaskRequest(store.getState(), yearId, taskId)?.messageId).not.toBe(stale.messageId);
    expect(getVisibleTaskMessages(store.getState(), yearId, taskId).filter((m) => m.role === 'user')).toHaveLength(1);
    expect(store.getState().years.yearIndex[yearId].taskIndex[taskId].sendError).toBeUndefined();
  }, 30_000);
});
