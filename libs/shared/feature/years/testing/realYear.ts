// Test support: the real back end on loopback for the years feature's operations, a store of a new
// anonymous account, and answers to questions as a person would give them through the answer pipelines.
import { afterAll, beforeAll, beforeEach, expect } from 'vitest';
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
import { fetchYear, fetchYears } from '../main/actions';
import { fetchTaskMessages, sendTaskMessage } from '../main/taskChat';
import { getTaskRequest, getVisibleTaskMessages } from '../main/taskMessages';

/** Points the client at a running back end, as a fresh start-up with no one signed in. */
export async function configureClient(apiUrl: string): Promise<void> {
  setConfig({ apiUrl, oauthClientId: 'vxwfpvqxs-gsrszsk-dumkoj', debug: false, paymentProviders: [] });
  await setDevice(device);
  installTexts('de');
  setUser(null);
}

/** Starts the back end for the file's tests and resets the client before each. */
export function withRealBackEnd(): void {
  const platformFetch = getRequestHandler();
  let backEnd: RunningBackEnd;
  let stopActions: (() => void) | undefined;
  beforeAll(async () => {
    backEnd = await startBackEnd();
  }, 30_000);
  afterAll(() => backEnd?.stop());

  beforeEach(async () => {
    setRequestHandler(platformFetch);
    await configureClient(backEnd.apiUrl);
    stopActions?.();
    stopActions = registerChatClientActions();
  });
}

/** What a person would type or pick for the question, as the answer's pipeline gives it for sending. */
export async function answerFor(request: BotRequest, taskId = ''): Promise<unknown> {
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

export type Store = ReturnType<typeof createRootStore>;

/** The store of a new anonymous account, as the profile holds it after start-up. */
export async function anonymousStore(): Promise<Store> {
  const { user, accessToken, refreshToken } = await Api.createUser();
  const store = createRootStore({ preloadedState: { user: { user, accessToken, refreshToken } } as never });
  setStore(store);
  return store;
}

/** Answers the open question and waits until the next one (or the task's end) has appeared. */
export async function answerOpenQuestion(store: Store, yearId: string, taskId: string): Promise<BotRequest> {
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

/** Answers the open questions of a task until its end. */
export async function answerTask(store: Store, yearId: string, taskId: string): Promise<void> {
  for (let guard = 0; getTaskRequest(store.getState(), yearId, taskId) && guard < 40; guard++)
    await answerOpenQuestion(store, yearId, taskId);
}

/** A registered account (through the intro) whose intro, as a single person, and personal data are answered. */
export async function answeredYear(): Promise<{ store: Store; yearId: string }> {
  const store = await anonymousStore();
  const { years } = await store.dispatch(fetchYears(false));
  const yearId = years[0].id;
  await store.dispatch(fetchYear(yearId));
  await store.dispatch(fetchTaskMessages({ yearId, taskId: 'intro' }));
  await answerOpenQuestion(store, yearId, 'intro');
  await clientActionsSettled();
  await answerTask(store, yearId, 'intro');
  await store.dispatch(fetchTaskMessages({ yearId, taskId: 'personal' }));
  await answerTask(store, yearId, 'personal');
  await store.dispatch(fetchYear(yearId));
  return { store, yearId };
}
