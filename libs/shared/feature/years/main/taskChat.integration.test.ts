// A task-based year answered over the real back end on loopback: an anonymous user registers in the
// intro task through its client action, then answers every kind of question through the answer
// pipelines, and the refund follows; a stale question gets a conflict and the chat recovers.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { Api, getPipeline, type BotRequest } from '@quorvanta/api';
import { device } from '@quorvanta/api/testing/fakeBackEnd';
import { installTexts } from '@quorvanta/api/modules/testTexts';
import { startBackEnd, type RunningBackEnd } from '@quorvanta/api/testing/realBackEnd';
import { createRootStore } from '@quorvanta/feature/store';
import { registerChatClientActions } from '@quorvanta/feature/legacy-modern-bridge';
import {
  clientActionsSettled,
  getRequestHandler,
  setConfig,
  setDevice,
  setRequestHandler,
  setStore,
  setUser,
} from '@quorvanta/util';
import { fetchTaskMessages, sendTaskMessage } from './taskChat';
import { fetchYear, fetchYears } from './actions';
import { getTaskRequest, getVisibleTaskMessages } from './taskMessages';
import { getIntroTask, getTasks, getYear } from './selectors';

const platformFetch = getRequestHandler();
let backEnd: RunningBackEnd;
beforeAll(async () => {
  backEnd = await startBackEnd();
}, 30_000);
afterAll(() => backEnd?.stop());

let stopActions: () => void;
beforeEach(async () => {
  setConfig({ apiUrl: backEnd.apiUrl, oauthClientId: 'vxwfpvqxs-gsrszsk-dumkoj', debug: false, paymentProviders: [] });
  await setDevice(device);
  installTexts('de');
  setRequestHandler(platformFetch);
  setUser(null);
  stopActions?.();
  stopActions = registerChatClientActions();
});

/** What a person would type or pick for the question, as the answer's pipeline gives it for sending. */
async function answerFor(request: BotRequest, taskId = ''): Promise<unknown> {
  const typed = await (async () => {
    switch (request.type) {
      case 'text':
        return (
          (
            {
              email: `walk-${Date.now()}-${Math.random().toString(36).slice(2)}@example.test`,
              taxIdentificationNumber: '86095742719',
              iban: 'DE89 3704 0044 0532 0130 00',
              bic: 'COBADEFFXXX',
              phone: '+49 30 1234567',
              zip: '10115',
              socialNumber: '65170839J003',
            } as Record<string, string>
          )[request.format ?? ''] ?? 'Lehrerin'
        );
      case 'number':
        return String(Math.min(Number(request.maximum ?? 200), 200)).replace('.', ',');
      case 'date':
        return '14.03.1988';
      case 'timespan':
        return { from: '01.01.2025', to: '31.12.2025' };
      case 'multipleChoice':
        return request.options![0].text;
      case 'multiSelect': {
        // Other incomes than wages end the intro as a case the service cannot handle.
        const none = request.options!.find((option) => option.emptyChoice);
        return [(taskId === 'intro' && none ? none : request.options![0]).text];
      }
      case 'yesNo':
        return request.yes!.text;
      case 'autocomplete':
        return (await Api.fetchAutoComplete(request.autocompleteType!, 'Charl'))[0];
      case 'address':
        return {
          valueText: 'Hauptstraße 5, 10115 Berlin',
          address: { street: 'Hauptstraße', number: '5', zip: '10115', city: 'Berlin', country: 'DE' },
        };
      case 'form':
        return Object.fromEntries(
          (request.lines ?? []).map((line, i) => [line.id, i === 0 ? '42.000,00' : '4.000,00']),
        );
      default:
        throw new Error(`no answer for ${request.type}`);
    }
  })();
  const result = getPipeline(request, { year: 2025 })(typed);
  expect(result.errors, `${request.type} ${request.format ?? ''}`).toEqual([]);
  if (result.validateAsync) expect((await result.validateAsync()).valid).toBe(true);
  return result.submitValue;
}

type Store = ReturnType<typeof createRootStore>;

/** The store of a new anonymous account, as the profile holds it after start-up. */
async function anonymousStore(): Promise<Store> {
  const { user, accessToken, refreshToken } = await Api.createUser();
  const store = createRootStore({ preloadedState: { user: { user, accessToken, refreshToken } } as never });
  setStore(store);
  return store;
}

/** Answers the open question and waits until the next one (or the task's end) has appeared. */
async function answerOpenQuestion(store: Store, yearId: string, taskId: string): Promise<BotRequest> {
  const request = getTaskRequest(store.getState(), yearId, taskId)!;
  expect(await store.dispatch(sendTaskMessage(await answerFor(request, taskId), request, { yearId, taskId }))).toBe(
    'sent',
  );
  // The reply is revealed in chunks: wait for the next question or the task's end.
  await expect
    .poll(
      () => {
        const next = getTaskRequest(store.getState(), yearId, taskId);
        const last = getVisibleTaskMessages(store.getState(), yearId, taskId).at(-1);
        return (next !== undefined && next.messageId !== request.messageId) || last?.message?.type === 'finalTask';
      },
      { timeout: 5000 },
    )
    .toBe(true);
  return request;
}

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
