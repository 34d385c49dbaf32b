// The display queue of a legacy chat: every batch of server messages that should appear as new is
// measured, then revealed one bot bubble at a time, 400 ms apart, once the message animation gate lets
// it. Batches keep their arrival order even when a later one is measured first.
import {
  acceptLegacyMessages,
  EditState,
  isUserMessage,
  isVisibleMessage,
  messageAnimationGate,
  noReactionFilter,
  type Message,
} from '@quorvanta/feature/chat';
import { events, getLoggingProvider, SerialQueue, type AppStore } from '@quorvanta/util';
import { messageReceived, messageRendered, messageShow } from '../state/chatState';
import { userIdOf, type ChatRoot } from './chatRoot';
import { measureHeights } from './paging';
import { getLegacyChatServices } from './services';

export const BOT_MESSAGE_PACE_MS = 400;

const isOldEdit = (message: Message) => message.editState === EditState.OLD || message.editState === EditState.LAST;

/**
 * The messages shown together next. A bot message ends the group once the group holds something
 * visible; old edit messages and user messages never end it. A replay of several answers (a user
 * message after the head) is shown whole.
 */
export function nextGroup(queue: readonly Message[], userId: string | undefined): Message[] {
  if (queue.slice(1).some((message) => isUserMessage(message, userId))) return [...queue];
  const group: Message[] = [];
  let hasVisible = false;
  let hasOld = false;
  for (const message of queue) {
    const visible = isVisibleMessage(message);
    const ends = !isUserMessage(message, userId) && !isOldEdit(message) && (hasVisible || visible);
    // After replayed history, the next ordinary message waits for a group of its own.
    if (ends && hasOld && noReactionFilter(message)) break;
    group.push(message);
    hasVisible ||= visible;
    hasOld ||= isOldEdit(message);
    if (ends) break;
  }
  return group;
}

const delay = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** Wires the queue to a store; returns a function that stops it. */
export function installDisplayQueue(store: AppStore<ChatRoot>): () => void {
  const jobs = new SerialQueue();
  let running = false;

  const runDisplayLoop = async () => {
    if (running) return;
    running = true;
    try {
      for (;;) {
        const state = store.getState();
        const head = state.chat.messagesQueue[0];
        if (!head) return;
        const userId = userIdOf(state);
        const wait = isUserMessage(head, userId)
          ? 0
          : Math.max(0, BOT_MESSAGE_PACE_MS - (Date.now() - state.chat.lastMessageDisplayed));
        if (wait > 0) await delay(wait);
        // A paused animation holds the queue only until it is released; the queue then drains.
        await messageAnimationGate();
        try {
          await events.emit('willShowMessage');
        } catch {
          // A screen that must not change now: the queue stays and the next batch starts it again.
          return;
        }
        const current = store.getState();
        const group = nextGroup(current.chat.messagesQueue, userIdOf(current));
        if (group.length === 0) return;
        store.dispatch(messageShow({ messages: group, shownAt: Date.now() }));
      }
    } finally {
      running = false;
    }
  };

  const receive = ({ messages: received }: { messages: readonly unknown[] }) => {
    const messages = acceptLegacyMessages(received);
    if (messages.length === 0) return;
    store.dispatch(messageReceived({ messages }));
    // Measuring starts at once, while earlier batches are still being shown.
    const heights = measureHeights(messages);
    void jobs.addAndRun(async () => {
      store.dispatch(messageRendered({ messages, heights: await heights }));
      void runDisplayLoop().catch((error: unknown) => getLoggingProvider().logException(error, { type: 'error' }));
    });
  };

  return getLegacyChatServices().api.onMessages(receive);
}
