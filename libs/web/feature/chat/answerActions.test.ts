// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { fakeBackEnd, installClient, json } from '@quorvanta/api/testing/fakeBackEnd';
import type { MessageOfTask } from '@quorvanta/feature/chat';
import { createRootStore } from '@quorvanta/feature/store';
import {
  DEFAULT_STICKER_CONFIG,
  fetchMessagesSucceededV2,
  fetchYearSucceeded,
  updateTaskContextAction,
} from '@quorvanta/feature/years';
import { events, setStore, setTrackingProvider } from '@quorvanta/util';
import type { AlertProps } from '@quorvanta/web-util';
import { removeAnswer } from './answerActions';

const answer = (id: string): MessageOfTask => ({
  id,
  timestamp: '2025-03-01T10:00:00Z',
  role: 'user',
  nodeId: `node-${id}`,
  message: { type: 'text', text: id },
});
const meta = { editable: true, deletable: true, isInEditArea: false };

let tracked: [string, unknown][];
let alerts: AlertProps[];
let stopAlerts: () => void;

beforeEach(async () => {
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  fakeBackEnd(() => json(200, { refund: 0, progress: 0.5 }));
  const store = createRootStore();
  setStore(store);
  const task = {
    id: 'work',
    title: 'Arbeit',
    description: '',
    status: 'editing' as const,
    priority: 'required' as const,
    stickerConfig: DEFAULT_STICKER_CONFIG,
  };
  store.dispatch(
    fetchYearSucceeded({
      year: {
        id: 'y1',
        year: 2024,
        title: '2024',
        status: 'editing',
        scope: 'production',
        refund: 0,
        version: '7',
        tasks: [task],
      },
    }),
  );
  store.dispatch(updateTaskContextAction({ yearId: 'y1', taskId: 'work' }));
  store.dispatch(
    fetchMessagesSucceededV2({
      yearId: 'y1',
      taskId: 'work',
      response: { messages: [answer('a1'), answer('a2')], refund: 0, progress: 0.5 },
    }),
  );
  tracked = [];
  setTrackingProvider({ handleTrackingEvent: (name, parameters) => void tracked.push([name, parameters]) });
  alerts = [];
  stopAlerts = events.on('alert.open', (alert) => void alerts.push(alert as AlertProps));
});

afterEach(() => stopAlerts());

describe('tracking the deletion of an answer', () => {
  const expected = (nodeId: string) => ({ botId: 'y1', basedOn: 'tasks', nodeId, version: '7' });

  it('the last answer goes at once', () => {
    removeAnswer(answer('a2'), meta);
    expect(alerts).toEqual([]);
    expect(tracked).toEqual([['messages_delete', expected('node-a2')]]);
  });

  it.each([
    ['agreed', (alert: AlertProps) => alert.onSubmit?.(), 'messages_delete_submit'],
    ['declined', (alert: AlertProps) => alert.onCancel?.(), 'messages_delete_cancel'],
  ])('an earlier answer asks first: %s', (_, press, event) => {
    removeAnswer(answer('a1'), meta);
    expect(tracked).toEqual([]);
    press(alerts[0]);
    expect(tracked).toEqual([[event, expected('node-a1')]]);
  });
});
