// Changing earlier answers of a task-based year over the real back end: edits whose later answers stay
// or are asked again (and what that means for other tasks), an aborted edit, deleting an answer,
// restarting a task and the year, and two windows editing the same task.
import { describe, expect, it, vi } from 'vitest';
import { bridgeSelectors } from '@quorvanta/feature/legacy-modern-bridge';
import { createRootStore } from '@quorvanta/feature/store';
import type { BotRequest, MessageOfTask } from '@quorvanta/feature/chat';
import { answeredYear, answerFor, answerTask, withRealBackEnd, type Store } from '../testing/realYear';
import { fetchYear, restartYear, updateTaskContext } from './actions';
import { yearsEvents } from './events';
import { getTask } from './selectors';
import { fetchTaskMessages, sendTaskMessage } from './taskChat';
import { deleteTaskAnswer, editCancel, editStart, restartTask } from './taskEdit';
import { getTaskMessages, getTaskRequest, getVisibleTaskMessages, taskEntryOf } from './taskMessages';

withRealBackEnd();

const shown = (store: Store, yearId: string, taskId: string) =>
  getVisibleTaskMessages(store.getState(), yearId, taskId).map((m) => `${m.role}:${m.message?.text ?? ''}`);
const answers = (store: Store, yearId: string, taskId: string) =>
  getVisibleTaskMessages(store.getState(), yearId, taskId).filter((m) => m.role === 'user');
const questionOf = (store: Store, yearId: string, taskId: string, answer: MessageOfTask) => {
  const visible = getVisibleTaskMessages(store.getState(), yearId, taskId);
  return visible[visible.indexOf(answer) - 1];
};

/** Sends an answer to the open question (of an edit too) and waits until the reply is in. */
async function send(store: Store, yearId: string, taskId: string, value: unknown, request?: BotRequest) {
  const open = request ?? getTaskRequest(store.getState(), yearId, taskId)!;
  const outcome = await store.dispatch(sendTaskMessage(value, open, { yearId, taskId }));
  await vi.waitFor(() => expect(getTaskRequest(store.getState(), yearId, taskId)?.messageId).not.toBe(open.messageId), {
    timeout: 8000,
  });
  return outcome;
}

const startEditOf = async (store: Store, yearId: string, taskId: string, nodeId: string) => {
  const answer = answers(store, yearId, taskId).find((m) => m.nodeId === nodeId)!;
  await store.dispatch(editStart({ yearId, taskId }, answer.id));
  return answer;
};

describe('editing an earlier answer of a task', () => {
  it('keeps the later answers when they still fit, and ends the edit with the reply', async () => {
    const { store, yearId } = await answeredYear();
    const before = answers(store, yearId, 'personal');
    const question = questionOf(
      store,
      yearId,
      'personal',
      before.find((m) => m.nodeId === 'lastName')!,
    );
    const old = await startEditOf(store, yearId, 'personal', 'lastName');
    // The question is asked again with the old answer offered.
    expect(getTaskRequest(store.getState(), yearId, 'personal')?.messageId).toBe(question.id);
    store.dispatch(updateTaskContext({ yearId, taskId: 'personal' }));
    expect(bridgeSelectors.getInitialMessageValues(store.getState())).toEqual({ message: old.response?.value });

    await send(store, yearId, 'personal', 'Neumann');
    await vi.waitFor(() => expect(taskEntryOf(store.getState(), yearId, 'personal')?.editing).toBeUndefined());
    const after = answers(store, yearId, 'personal');
    expect(after.map((m) => m.message?.text)).toEqual(
      before.map((m) => (m.nodeId === 'lastName' ? 'Neumann' : m.message?.text)),
    );
    expect(getVisibleTaskMessages(store.getState(), yearId, 'personal').at(-1)?.message?.type).toBe('finalTask');
    expect(getTask(store.getState(), yearId, 'personal')?.inEditMode).toBeFalsy();
  }, 60_000);

  it('asks again what the change makes necessary and marks the tasks that depend on it', async () => {
    const { store, yearId } = await answeredYear();
    const notices: string[] = [];
    const stop = yearsEvents.on('task.revalidation', ({ reason }) => void notices.push(reason));
    await startEditOf(store, yearId, 'intro', 'marital');
    const marital = getTaskRequest(store.getState(), yearId, 'intro')!;
    await send(store, yearId, 'intro', await answerFor({ ...marital, options: marital.options!.slice(1) }), marital);

    // The joint filing question is new: the edit stays open on the server until the task is through.
    expect(getTaskRequest(store.getState(), yearId, 'intro')?.type).toBe('yesNo');
    expect(taskEntryOf(store.getState(), yearId, 'intro')?.editing?.patchId).toBeUndefined();
    expect(bridgeSelectors.getIsInEditMode(store.getState())).toBe(false);
    await answerTask(store, yearId, 'intro');
    await vi.waitFor(() => expect(notices).toEqual(['edit']), { timeout: 8000 });
    stop();
    expect(getTask(store.getState(), yearId, 'personal')?.needsRevalidation).toBe(true);

    // The dependent task runs again with the partner's questions.
    await store.dispatch(fetchTaskMessages({ yearId, taskId: 'personal' }));
    expect(getTaskRequest(store.getState(), yearId, 'personal')).toBeDefined();

    // Restarting the intro changes the joint filing again: the notice comes at once.
    const reset: string[] = [];
    const stopReset = yearsEvents.on('task.revalidation', ({ reason }) => void reset.push(reason));
    await store.dispatch(restartTask({ yearId, taskId: 'intro' }));
    stopReset();
    expect(reset).toEqual(['taskReset']);
  }, 60_000);

  it('is aborted with the edited task exactly as before, and the other tasks keep their messages', async () => {
    const { store, yearId } = await answeredYear();
    const intro = shown(store, yearId, 'intro');
    const personal = taskEntryOf(store.getState(), yearId, 'personal')!.messageIds;
    await startEditOf(store, yearId, 'intro', 'marital');
    const marital = getTaskRequest(store.getState(), yearId, 'intro')!;
    await send(store, yearId, 'intro', await answerFor({ ...marital, options: marital.options!.slice(1) }), marital);
    expect(shown(store, yearId, 'intro')).not.toEqual(intro);

    await store.dispatch(editCancel(yearId, 'intro'));
    expect(shown(store, yearId, 'intro')).toEqual(intro);
    expect(taskEntryOf(store.getState(), yearId, 'intro')?.editing).toBeUndefined();
    expect(getTask(store.getState(), yearId, 'intro')?.inEditMode).toBeFalsy();
    expect(taskEntryOf(store.getState(), yearId, 'personal')!.messageIds).toEqual(personal);
  }, 60_000);

  it('refused by the back end leaves the old answer in place', async () => {
    const { store, yearId } = await answeredYear();
    const before = shown(store, yearId, 'personal');
    await startEditOf(store, yearId, 'personal', 'taxId');
    const request = getTaskRequest(store.getState(), yearId, 'personal')!;
    expect(await store.dispatch(sendTaskMessage('123', request, { yearId, taskId: 'personal' }))).toBe('failed');
    await store.dispatch(editCancel(yearId, 'personal'));
    expect(shown(store, yearId, 'personal')).toEqual(before);
    await store.dispatch(fetchTaskMessages({ yearId, taskId: 'personal' }));
    expect(shown(store, yearId, 'personal')).toEqual(before);
  }, 60_000);

  it('in two windows: the second one is told its chat is out of date and shows the first one’s edit', async () => {
    const { store, yearId } = await answeredYear();
    const other = createRootStore({ preloadedState: { user: store.getState().user } });
    await other.dispatch(fetchYear(yearId));
    await other.dispatch(fetchTaskMessages({ yearId, taskId: 'personal' }));

    await startEditOf(store, yearId, 'personal', 'lastName');
    await send(store, yearId, 'personal', 'Erstfenster');
    await vi.waitFor(() => expect(taskEntryOf(store.getState(), yearId, 'personal')?.editing).toBeUndefined());

    await startEditOf(other, yearId, 'personal', 'lastName');
    const request = getTaskRequest(other.getState(), yearId, 'personal')!;
    let told = 0;
    await other.dispatch(
      sendTaskMessage('Zweitfenster', request, { yearId, taskId: 'personal' }, (done) => {
        told += 1;
        return done();
      }),
    );
    expect(told).toBe(1);
    await vi.waitFor(() => expect(shown(other, yearId, 'personal')).toEqual(shown(store, yearId, 'personal')));
    expect(taskEntryOf(other.getState(), yearId, 'personal')?.editing).toBeUndefined();
    expect(answers(other, yearId, 'personal').map((m) => m.message?.text)).toContain('Erstfenster');
  }, 60_000);
});

describe('rolling answers back', () => {
  it('deletes an answer and what followed it; its question comes back with the old answer', async () => {
    const { store, yearId } = await answeredYear();
    const phone = answers(store, yearId, 'personal').find((m) => m.nodeId === 'phone')!;
    await store.dispatch(deleteTaskAnswer({ yearId, taskId: 'personal' }, phone.id));
    store.dispatch(updateTaskContext({ yearId, taskId: 'personal' }));
    expect(answers(store, yearId, 'personal').map((m) => m.nodeId)).not.toContain('phone');
    expect(getVisibleTaskMessages(store.getState(), yearId, 'personal').at(-1)?.request?.type).toBe('text');
    expect(bridgeSelectors.getInitialMessageValues(store.getState())).toEqual({ message: phone.response?.value });
    expect(getTask(store.getState(), yearId, 'personal')?.status).toBe('editing');
    // What the back end now has is what the chat shows.
    const visible = shown(store, yearId, 'personal');
    await store.dispatch(fetchTaskMessages({ yearId, taskId: 'personal' }));
    expect(shown(store, yearId, 'personal')).toEqual(visible);
  }, 60_000);

  it('restarts a task that no other task relies on without a notice', async () => {
    const { store, yearId } = await answeredYear();
    const notices: string[] = [];
    const stop = yearsEvents.on('task.revalidation', ({ reason }) => void notices.push(reason));
    await store.dispatch(restartTask({ yearId, taskId: 'personal' }));
    stop();
    expect(answers(store, yearId, 'personal')).toEqual([]);
    expect(getTaskRequest(store.getState(), yearId, 'personal')).toBeDefined();
    expect(getTask(store.getState(), yearId, 'personal')?.status).not.toBe('done');
    expect(notices).toEqual([]);
  }, 60_000);

  it('restarts the year: every task starts empty', async () => {
    const { store, yearId } = await answeredYear();
    await store.dispatch(restartYear(yearId));
    for (const taskId of ['intro', 'personal']) expect(getTaskMessages(store.getState(), yearId, taskId)).toEqual([]);
    await store.dispatch(fetchTaskMessages({ yearId, taskId: 'personal' }));
    expect(answers(store, yearId, 'personal')).toEqual([]);
  }, 60_000);
});
