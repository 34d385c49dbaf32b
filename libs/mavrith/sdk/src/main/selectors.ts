// Derived values of the legacy chat. Lists are computed once per state of the messages index, so
// subscribing screens re-render only when the chat changed.
import {
  activeBotOf,
  EditState,
  getLegacyRefund,
  HIDDEN_BOT_ID,
  isUserMessage,
  isVisibleMessage,
  type Bot,
  type BotRequest,
  type Message,
} from '@quorvanta/feature/chat';
import { getYearId } from '@quorvanta/util';
import type { ChatState, MessagesIndex } from '../state/chatState';
import { userIdOf, type ChatRoot } from './chatRoot';

function perIndex<R>(derive: (messages: MessagesIndex) => R) {
  const memo = new WeakMap<MessagesIndex, R>();
  return (messages: MessagesIndex): R => {
    let value = memo.get(messages);
    if (value === undefined) {
      value = derive(messages);
      memo.set(messages, value);
    }
    return value;
  };
}

const messagesOfChunk = (messages: MessagesIndex, chunk: readonly string[] | undefined): Message[] =>
  (chunk ?? []).map((id) => messages.index[id]).filter((message): message is Message => Boolean(message));

const currentOf = perIndex((messages) => messagesOfChunk(messages, messages.lists[messages.listIndex]));
const lastOf = perIndex((messages) => messagesOfChunk(messages, messages.lists[messages.lists.length - 1]));
const currentVisibleOf = perIndex((messages) => currentOf(messages).filter(isVisibleMessage));
const lastVisibleOf = perIndex((messages) => lastOf(messages).filter(isVisibleMessage));

/** The messages of the chunk on screen, in order. */
export const getCurrentMessages = (state: ChatRoot): Message[] => currentOf(state.chat.messages);
/** The messages of the chunk at the live end of the chat. */
export const getLastMessages = (state: ChatRoot): Message[] => lastOf(state.chat.messages);
export const getCurrentMessagesFiltered = (state: ChatRoot): Message[] => currentVisibleOf(state.chat.messages);
export const getLastMessagesFiltered = (state: ChatRoot): Message[] => lastVisibleOf(state.chat.messages);

export const isDisplayingLastMessages = (chat: Pick<ChatState, 'messages'>): boolean =>
  chat.messages.listIndex === chat.messages.lists.length - 1;
export const getIsDisplayingLastMessages = (state: ChatRoot): boolean => isDisplayingLastMessages(state.chat);

/** The whole chat from its first message is on screen. */
export const getIsChatComplete = (state: ChatRoot): boolean =>
  state.chat.complete && state.chat.messages.listIndex === 0;

function lastBy(messages: readonly Message[], fromUser: boolean, userId: string | undefined): Message | undefined {
  for (let i = messages.length - 1; i >= 0; i--)
    if (isUserMessage(messages[i], userId) === fromUser) return messages[i];
  return undefined;
}

export const getLastMessage = (state: ChatRoot): Message | undefined => getLastMessagesFiltered(state).at(-1);
export const getLastMessageFromUser = (state: ChatRoot) =>
  lastBy(getLastMessagesFiltered(state), true, userIdOf(state));
export const getLastMessageFromBot = (state: ChatRoot) =>
  lastBy(getLastMessagesFiltered(state), false, userIdOf(state));

/** The replay of an edit is being loaded or shown. */
export function areEditMessagesLoading(chat: ChatState, lastVisible: readonly Message[]): boolean {
  return lastVisible.at(-1)?.editState === EditState.OLD || chat.fetchingEditMessages || chat.processEditMessages;
}

export function isChatInEditMode(chat: ChatState, last: readonly Message[], lastVisible: readonly Message[]): boolean {
  return last.at(-1)?.editState !== undefined || Boolean(chat.editing) || areEditMessagesLoading(chat, lastVisible);
}

/** Walking back from the end, the replay's end is met before any message without a marker. */
export function isAtEndOfEditMode(chat: ChatState, last: readonly Message[], lastVisible: readonly Message[]): boolean {
  if (!isChatInEditMode(chat, last, lastVisible) || chat.processEditMessages) return false;
  for (let i = last.length - 1; i >= 0; i--) {
    if (last[i].editState === EditState.LAST) return true;
    if (last[i].editState === undefined) return false;
  }
  return false;
}

export const getEditMessagesLoading = (state: ChatRoot): boolean =>
  areEditMessagesLoading(state.chat, getLastMessagesFiltered(state));
export const getIsInEditMode = (state: ChatRoot): boolean =>
  isChatInEditMode(state.chat, getLastMessages(state), getLastMessagesFiltered(state));
export const getIsAtEndOfEditMode = (state: ChatRoot): boolean =>
  isAtEndOfEditMode(state.chat, getLastMessages(state), getLastMessagesFiltered(state));

const requestMemo = new WeakMap<ChatState, BotRequest | undefined>();

/**
 * The open question: the last request of the chat unless the user answered it already. None while the
 * list moves (an edit starting or cancelled): an answer given then would go to a question that the move
 * is about to take away or bring back.
 */
export function getRequest(state: ChatRoot): BotRequest | undefined {
  const { chat } = state;
  if (requestMemo.has(chat)) return requestMemo.get(chat);
  let request: BotRequest | undefined;
  const moving = chat.inTransition || Boolean(chat.editing && !chat.editing.animationDone);
  if (!moving && !getIsAtEndOfEditMode(state)) {
    let messages = getLastMessages(state);
    if (chat.editing) {
      const startId = chat.editing.startMessageId;
      const current = getCurrentMessages(state);
      const source = current.some((message) => message.id === startId) ? current : messages;
      messages = source.slice(0, source.findIndex((message) => message.id === startId) + 1);
    }
    const userId = userIdOf(state);
    for (let i = messages.length - 1; i >= 0; i--) {
      if (isUserMessage(messages[i], userId)) break;
      if (messages[i].request) {
        request = { ...messages[i].request!, messageId: messages[i].id };
        break;
      }
    }
  }
  requestMemo.set(chat, request);
  return request;
}

export const getBots = (state: ChatRoot): Bot[] =>
  state.chat.bots.list.map((id) => state.chat.bots.index[id]).filter((bot): bot is Bot => Boolean(bot));

const listedBots = (state: ChatRoot) => getBots(state).filter((bot) => bot.id !== HIDDEN_BOT_ID);

/** Some year was submitted before (tells tracking whether a submission is the user's first). */
export const getHasSubmittedBots = (state: ChatRoot): boolean =>
  listedBots(state).some((bot) => Boolean(bot.botStatus.lastDelivered) || bot.botStatus.status === 'sent');

/** Some year was paid for before. */
export const getHasPurchasedBots = (state: ChatRoot): boolean =>
  listedBots(state).some(
    (bot) =>
      Boolean(bot.botStatus.lastDelivered) ||
      bot.botStatus.status === 'pendingSubmission' ||
      bot.botStatus.status === 'sent',
  );

/** The bot of the active year, or the stand-by bot while it has no record. */
export const getActiveBot = (state: ChatRoot): Bot => activeBotOf(state.chat.bots.index, getYearId());

/** The refund estimate of the chat, from its newest messages. */
export const getChatRefund = (state: ChatRoot): number =>
  getLegacyRefund(getLastMessages(state), getActiveBot(state).botStatus);

export const getSendPending = (state: ChatRoot): boolean => state.chat.answerPendingId !== undefined;
export const getSendError = (state: ChatRoot) => state.chat.answerError;
export const getMessageIndex = (state: ChatRoot) => state.chat.messages.index;
export const getHasMessages = (state: ChatRoot): boolean => getLastMessages(state).length > 0;
export const getSubmitReady = (state: ChatRoot): boolean =>
  getLastMessages(state).some(
    (message) =>
      message.message?.type === 'final' ||
      (message.request?.type === 'action' && (message.request.actions ?? []).some((a) => a.type === 'client-end')),
  );
