// The `chat` slice: the active legacy bot's chat, loaded in pages and kept as chunks, the display queue
// that reveals new messages one bot bubble at a time, the send state and the bot list.
import { actionCreatorsFor, type ActionsOf, type ReducerMap } from '@quorvanta/util';
import type { Draft } from 'immer';
import {
  addressSuggestionText,
  EditState,
  getLegacyRefund,
  type Bot,
  type BotStatus,
  type ChatErrorType,
  type Message,
  type MessageInfo,
  type Section,
} from '@quorvanta/feature/chat';
import { placePage } from '../main/chunks';

export type FetchingBotsState = 'none' | 'requested' | 'done' | 'failed';

export interface MessagesIndex {
  /** Only messages named in some chunk are kept. */
  index: Record<string, Message>;
  /** Pixels by message id (and by the keys of inline inputs); missing counts as 0. */
  heights: Record<string, number>;
  /** Disjoint chunks of consecutive ids in chat order; the last one ends at the live end of the chat. */
  lists: string[][];
  listIndex: number;
  sections: Section[];
}

/** The undo record of a started edit of an earlier answer. */
export interface EditingState {
  startMessageId: string;
  messageId: string;
  messagesBackup: {
    index: Record<string, Message>;
    list: string[];
    lists: string[][];
    heights: Record<string, number>;
  };
  prefillValueBackup: unknown;
  animationDone: boolean;
  immediately?: boolean;
}

export interface ChatState {
  complete: boolean;
  fetching: boolean;
  fetchingBefore: boolean;
  fetchingAfter: boolean;
  fetchingAround?: string;
  fetchingBeforeFailed?: boolean;
  fetchingAfterFailed?: boolean;
  fetchingAroundFailed?: boolean;
  fetchingBots: FetchingBotsState;
  fetchingEditMessages: boolean;
  processEditMessages: boolean;
  bots: { index: Record<string, Bot>; list: string[] };
  messages: MessagesIndex;
  messagesReceivedQueue: Message[];
  messagesQueue: Message[];
  lastMessageDisplayed: number;
  prefillValue: unknown;
  suggestions: Record<string, unknown[]>;
  editing?: EditingState;
  editingFast?: boolean;
  openEditMessages: Record<string, true>;
  inTransition: boolean;
  answerPendingId?: string;
  answerError?: ChatErrorType;
  paymentData?: unknown;
  userData?: unknown;
}

export const messagesInitialState: MessagesIndex = { index: {}, heights: {}, lists: [[]], listIndex: 0, sections: [] };

export const chatInitialState: ChatState = {
  complete: false,
  fetching: false,
  fetchingBefore: false,
  fetchingAfter: false,
  fetchingBots: 'none',
  fetchingEditMessages: false,
  processEditMessages: false,
  bots: { index: {}, list: [] },
  messages: messagesInitialState,
  messagesReceivedQueue: [],
  messagesQueue: [],
  lastMessageDisplayed: 0,
  prefillValue: '',
  suggestions: {},
  openEditMessages: {},
  inTransition: false,
};

export enum ChatTypes {
  FETCH_MESSAGES_REQUESTED = 'QV/FETCH_MESSAGES_REQUESTED',
  FETCH_MESSAGES_SUCCEEDED = 'QV/FETCH_MESSAGES_SUCCEEDED',
  FETCH_MESSAGES_FAILED = 'QV/FETCH_MESSAGES_FAILED',
  FETCH_MESSAGES_EMPTY = 'QV/FETCH_MESSAGES_EMPTY',
  MESSAGE_RECEIVED = 'QV/MESSAGE_RECEIVED',
  MESSAGE_RENDERED = 'QV/MESSAGE_RENDERED',
  MESSAGE_SHOW = 'QV/MESSAGE_SHOW',
  UPDATE_MESSAGES = 'QV/UPDATE_MESSAGES',
  UPDATE_MESSAGE_HEIGHT = 'QV/UPDATE_MESSAGE_HEIGHT',
  UPDATE_MESSAGE_INFO = 'QV/UPDATE_MESSAGE_INFO',
  FETCH_AUTOCOMPLETE_SUGGESTIONS_SUCCEEDED = 'QV/FETCH_AUTOCOMPLETE_SUGGESTIONS_SUCCEEDED',
  FETCH_GRAPHS_REQUESTED = 'QV/FETCH_GRAPHS_REQUESTED',
  FETCH_GRAPHS_SUCCEEDED = 'QV/FETCH_GRAPHS_SUCCEEDED',
  FETCH_GRAPHS_FAILED = 'QV/FETCH_GRAPHS_FAILED',
  FETCH_BOTSTATUS_SUCCEEDED = 'QV/FETCH_BOTSTATUS_SUCCEEDED',
  SWITCH_BOT = 'QV/SWITCH_BOT',
  SWITCH_MESSAGES_LIST = 'QV/SWITCH_MESSAGES_LIST',
  CHAT_DISPLAY_END = 'QV/CHAT_DISPLAY_END',
  FINISH_DISPLAY_MESSAGE = 'QV/FINISH_DISPLAY_MESSAGE',
  SEND_MESSAGE_PENDING = 'QV/SEND_MESSAGE_PENDING',
  SEND_MESSAGE_DONE = 'QV/SEND_MESSAGE_DONE',
  SEND_MESSAGE_ERROR = 'QV/SEND_MESSAGE_ERROR',
  UPDATE_PAYMENT_DATA = 'QV/UPDATE_PAYMENT_DATA',
  UPDATE_USER_DATA = 'QV/UPDATE_USER_DATA',
  DELETE_MESSAGE_REQUESTED = 'QV/DELETE_MESSAGE_REQUESTED',
  DELETE_MESSAGE_SUCCEEDED = 'QV/DELETE_MESSAGE_SUCCEEDED',
  DELETE_MESSAGE_FAILED = 'QV/DELETE_MESSAGE_FAILED',
  DELETE_MESSAGE_FAILED_RECOVER = 'QV/DELETE_MESSAGE_FAILED_RECOVER',
  DELETE_MESSAGES_REQUESTED = 'QV/DELETE_MESSAGES_REQUESTED',
  DELETE_MESSAGES_SUCCEEDED = 'QV/DELETE_MESSAGES_SUCCEEDED',
  DELETE_MESSAGES_FAILED = 'QV/DELETE_MESSAGES_FAILED',
  UNLOCK_BOT = 'QV/UNLOCK_BOT',
  EDIT_MESSAGE_START = 'QV/EDIT_MESSAGE_START',
  EDIT_MESSAGE_START_TRANSITION_MOVE = 'QV/EDIT_MESSAGE_START_TRANSITION_MOVE',
  EDIT_MESSAGE_FINISHED_TRANSITION_MOVE = 'QV/EDIT_MESSAGE_FINISHED_TRANSITION_MOVE',
  EDIT_MESSAGE_STARTED = 'QV/EDIT_MESSAGE_STARTED',
  EDIT_MESSAGE_CANCEL = 'QV/EDIT_MESSAGE_CANCEL',
  EDIT_TOGGLE_MESSAGES = 'QV/EDIT_TOGGLE_MESSAGES',
  FETCH_EDIT_MESSAGES_REQUESTED = 'QV/FETCH_EDIT_MESSAGES_REQUESTED',
  FETCH_EDIT_MESSAGES_SUCCEEDED = 'QV/FETCH_EDIT_MESSAGES_SUCCEEDED',
  PROCESS_EDIT_MESSAGES_REQUESTED = 'QV/PROCESS_EDIT_MESSAGES_REQUESTED',
  CHAT_TRANSITION_START = 'QV/CHAT_TRANSITION_START',
  CHAT_TRANSITION_END = 'QV/CHAT_TRANSITION_END',
}

/** Actions of other features that reset the chat. */
export enum ChatForeignTypes {
  LOGIN_SUCCEEDED = 'QV/LOGIN_SUCCEEDED',
  LOGOUT_SUCCEEDED = 'QV/LOGOUT_SUCCEEDED',
}

export interface PageDirection {
  before?: string;
  after?: string;
  around?: string;
}

export interface ReceivedPage extends PageDirection {
  botId: string;
  messages: Message[];
  sections?: Section[];
  hasMoreBefore?: boolean;
  hasMoreAfter?: boolean;
  heights: Record<string, number>;
  include?: boolean;
  onlySections?: boolean;
}

export interface ChatPayloads {
  [ChatTypes.FETCH_MESSAGES_REQUESTED]: PageDirection;
  [ChatTypes.FETCH_MESSAGES_SUCCEEDED]: ReceivedPage;
  [ChatTypes.FETCH_MESSAGES_FAILED]: PageDirection & { error: unknown };
  /** A page without messages: the request is over and nothing else changes. */
  [ChatTypes.FETCH_MESSAGES_EMPTY]: PageDirection;
  [ChatTypes.MESSAGE_RECEIVED]: { messages: Message[] };
  [ChatTypes.MESSAGE_RENDERED]: { messages: Message[]; heights: Record<string, number> };
  /** `shownAt`: epoch milliseconds of the moment the group appears. */
  [ChatTypes.MESSAGE_SHOW]: { messages: Message[]; shownAt: number };
  [ChatTypes.UPDATE_MESSAGES]: { messages: Message[] };
  [ChatTypes.UPDATE_MESSAGE_HEIGHT]: { messageId: string; height: number };
  [ChatTypes.UPDATE_MESSAGE_INFO]: { messageId: string; info: MessageInfo };
  [ChatTypes.FETCH_AUTOCOMPLETE_SUGGESTIONS_SUCCEEDED]: { id: string; suggestions: unknown[] };
  [ChatTypes.FETCH_GRAPHS_REQUESTED]: undefined;
  [ChatTypes.FETCH_GRAPHS_SUCCEEDED]: { bots: Bot[]; activeBotId?: string };
  [ChatTypes.FETCH_GRAPHS_FAILED]: undefined;
  [ChatTypes.FETCH_BOTSTATUS_SUCCEEDED]: { botId: string; botStatus: BotStatus };
  [ChatTypes.SWITCH_BOT]: { botId: string; replacement?: boolean };
  [ChatTypes.SWITCH_MESSAGES_LIST]: { index: number };
  [ChatTypes.CHAT_DISPLAY_END]: undefined;
  [ChatTypes.FINISH_DISPLAY_MESSAGE]: undefined;
  [ChatTypes.SEND_MESSAGE_PENDING]: { id: string };
  [ChatTypes.SEND_MESSAGE_DONE]: { messages: Message[]; editModeActive?: boolean };
  [ChatTypes.SEND_MESSAGE_ERROR]: ChatErrorType;
  [ChatTypes.UPDATE_PAYMENT_DATA]: { paymentData: unknown };
  [ChatTypes.UPDATE_USER_DATA]: { userData: unknown };
  [ChatTypes.DELETE_MESSAGE_REQUESTED]: { message: Message };
  [ChatTypes.DELETE_MESSAGE_SUCCEEDED]: { message: Message };
  /** `error`: the failure's value; without one the mark is cleared again after a pause. */
  [ChatTypes.DELETE_MESSAGE_FAILED]: { message: Message; error?: unknown };
  [ChatTypes.DELETE_MESSAGE_FAILED_RECOVER]: { message: Message };
  [ChatTypes.DELETE_MESSAGES_REQUESTED]: undefined;
  [ChatTypes.DELETE_MESSAGES_SUCCEEDED]: { botId: string };
  [ChatTypes.DELETE_MESSAGES_FAILED]: { error?: unknown };
  [ChatTypes.UNLOCK_BOT]: { botId: string };
  [ChatTypes.EDIT_MESSAGE_START]: { startId: string; message: Message; immediately?: boolean };
  [ChatTypes.EDIT_MESSAGE_START_TRANSITION_MOVE]: { startId: string; messageId: string };
  [ChatTypes.EDIT_MESSAGE_FINISHED_TRANSITION_MOVE]: { startId: string; messageId: string; startIndex: number };
  [ChatTypes.EDIT_MESSAGE_STARTED]: { fast: boolean };
  [ChatTypes.EDIT_MESSAGE_CANCEL]: { botId: string; id?: string };
  [ChatTypes.EDIT_TOGGLE_MESSAGES]: { id: string };
  [ChatTypes.FETCH_EDIT_MESSAGES_REQUESTED]: undefined;
  [ChatTypes.FETCH_EDIT_MESSAGES_SUCCEEDED]: undefined;
  [ChatTypes.PROCESS_EDIT_MESSAGES_REQUESTED]: undefined;
  [ChatTypes.CHAT_TRANSITION_START]: undefined;
  [ChatTypes.CHAT_TRANSITION_END]: undefined;
  [ChatForeignTypes.LOGIN_SUCCEEDED]: unknown;
  [ChatForeignTypes.LOGOUT_SUCCEEDED]: undefined;
}

export type ChatActions = ActionsOf<ChatPayloads>;

/** Keeps only messages that some chunk names. */
function pruneIndex(messages: Draft<MessagesIndex>): void {
  const listed = new Set(messages.lists.flat());
  for (const id of Object.keys(messages.index)) if (!listed.has(id)) delete messages.index[id];
}

function markActiveBot(draft: Draft<ChatState>, botId: string): void {
  for (const bot of Object.values(draft.bots.index)) bot.active = bot.id === botId;
}

const DELIVERED_STATES = new Set(['faxSending', 'faxError', 'finished']);

/** New messages put a bot back to editing; a delivered return keeps its delivery as `lastDelivered`. */
function backToEditing(draft: Draft<ChatState>, botId: string): void {
  delete draft.paymentData;
  delete draft.userData;
  const status = draft.bots.index[botId]?.botStatus;
  if (!status) return;
  if (status.deliveryState && DELIVERED_STATES.has(status.deliveryState)) {
    const { lastDelivered: _, ...snapshot } = JSON.parse(JSON.stringify(status)) as BotStatus;
    status.lastDelivered = snapshot;
  }
  status.status = 'editing';
  status.deliveryState = 'start';
  for (const field of [
    'faxId',
    'submitId',
    'submitDate',
    'assessmentDate',
    'assessmentRefund',
    'faxSendDate',
    'postalSendDate',
    'authenticatedSendDate',
    'price',
  ] as const)
    delete status[field];
  status.showTaxProcessingDurationWarning = false;
  status.showRefundDiscrepancy = false;
}

const lastChunk = (messages: Draft<MessagesIndex>) => messages.lists[messages.lists.length - 1];

/** The bot's refund as the messages at the live end of the chat give it. */
function refundFromLastChunk(draft: Draft<ChatState>, botId: string): void {
  const bot = draft.bots.index[botId];
  if (!bot) return;
  const shown = lastChunk(draft.messages)
    .map((id) => draft.messages.index[id])
    .filter(Boolean) as Message[];
  bot.refund = getLegacyRefund(shown, bot.botStatus);
  bot.botStatus.refund = bot.refund;
}

function resetEditState(draft: Draft<ChatState>): void {
  delete draft.editing;
  delete draft.editingFast;
  draft.openEditMessages = {};
  draft.fetchingEditMessages = false;
  draft.processEditMessages = false;
  delete draft.answerPendingId;
  delete draft.answerError;
}

/** What the input offers when the answer's question is asked again. */
export function answerPrefill(message: Message): unknown {
  const value = message.response?.value;
  if (message.message?.type === 'autocomplete') return { value, valueText: message.message.text };
  const address = message.message?.type === 'address' ? message.message.address : undefined;
  if (address) return { address, valueText: addressSuggestionText(address) };
  return value;
}

/**
 * Cuts the chat at an answer of the chunk on screen: the answer, what follows it and every other chunk
 * go, except the start of a complete chat (the order of chunks in between is unknown). Queued messages
 * of the old course are dropped so they never appear after the cut. False when the answer is not there.
 */
function cutAtAnswer(draft: Draft<ChatState>, messageId: string): boolean {
  const messages = draft.messages;
  const current = messages.lists[messages.listIndex] ?? [];
  const at = current.indexOf(messageId);
  if (at < 0) return false;
  draft.messagesReceivedQueue = [];
  draft.messagesQueue = [];
  const keepStart = draft.complete && messages.listIndex !== 0;
  const shortened = current.slice(0, at);
  messages.lists = keepStart ? [messages.lists[0], shortened] : [shortened];
  messages.listIndex = messages.lists.length - 1;
  const kept = new Set(messages.lists.flat());
  for (const section of messages.sections) section.messageIds = section.messageIds.filter((id) => kept.has(id));
  pruneIndex(messages);
  return true;
}

function markMessage(draft: Draft<ChatState>, messageId: string, marks: Pick<Message, 'deleting' | 'error'>) {
  const stored = draft.messages.index[messageId];
  if (!stored) return;
  for (const [mark, on] of Object.entries(marks) as [keyof typeof marks, boolean][]) {
    if (on) stored[mark] = true;
    else delete stored[mark];
  }
}

function removeEditMarkers(draft: Draft<ChatState>): void {
  const all = [...Object.values(draft.messages.index), ...draft.messagesQueue, ...draft.messagesReceivedQueue];
  for (const message of all) delete message.editState;
}

export const chatReducers: ReducerMap<ChatState, ChatPayloads> = {
  [ChatTypes.FETCH_MESSAGES_REQUESTED]: (draft, { before, after, around }) => {
    draft.fetching = true;
    if (before !== undefined) {
      draft.fetchingBefore = true;
      draft.fetchingBeforeFailed = false;
    } else if (after !== undefined) {
      draft.fetchingAfter = true;
      draft.fetchingAfterFailed = false;
    } else if (around !== undefined) {
      draft.fetchingAround = around;
      draft.fetchingAroundFailed = false;
    } else delete draft.answerError;
  },
  [ChatTypes.FETCH_MESSAGES_SUCCEEDED]: (draft, page) => {
    const { before, after, around, include, onlySections } = page;
    const hasDirection = before !== undefined || after !== undefined || around !== undefined;
    if (!hasDirection && page.sections) draft.messages.sections = page.sections;
    if (onlySections) {
      draft.fetching = false;
      return;
    }
    let ids = page.messages.map((message) => message.id);
    // Without `include` the page leaves out the message it was asked from; adding it makes the page
    // overlap the chunk it extends.
    if (before !== undefined && !include && !ids.includes(before)) ids = [...ids, before];
    if (after !== undefined && !include && !ids.includes(after)) ids = [after, ...ids];
    const placed = placePage(draft.messages, ids, hasDirection);
    draft.messages.lists = placed.lists;
    draft.messages.listIndex = placed.listIndex;
    Object.assign(draft.messages.heights, page.heights);
    for (const message of page.messages) draft.messages.index[message.id] = message;
    pruneIndex(draft.messages);
    if (before !== undefined) draft.prefillValue = '';
    if (after === undefined && page.hasMoreBefore === false) {
      draft.complete = true;
      const current = draft.messages.listIndex;
      if (current !== 0) {
        const lists = draft.messages.lists;
        [lists[0], lists[current]] = [lists[current], lists[0]];
        draft.messages.listIndex = 0;
      }
    }
    draft.fetching = false;
    if (before !== undefined) draft.fetchingBefore = false;
    if (after !== undefined) draft.fetchingAfter = false;
    if (around !== undefined) delete draft.fetchingAround;
    markActiveBot(draft, page.botId);
  },
  [ChatTypes.FETCH_MESSAGES_FAILED]: (draft, { before, after, around }) => {
    draft.fetching = false;
    if (before !== undefined) {
      draft.fetchingBefore = false;
      draft.fetchingBeforeFailed = true;
    }
    if (after !== undefined) {
      draft.fetchingAfter = false;
      draft.fetchingAfterFailed = true;
    }
    if (around !== undefined) {
      delete draft.fetchingAround;
      draft.fetchingAroundFailed = true;
    }
  },
  [ChatTypes.FETCH_MESSAGES_EMPTY]: (draft, { before, after, around }) => {
    draft.fetching = false;
    if (before !== undefined) draft.fetchingBefore = false;
    if (after !== undefined) draft.fetchingAfter = false;
    if (around !== undefined) delete draft.fetchingAround;
  },
  [ChatTypes.MESSAGE_RECEIVED]: (draft, { messages }) => {
    draft.messagesReceivedQueue.push(...messages);
  },
  [ChatTypes.MESSAGE_RENDERED]: (draft, { messages, heights }) => {
    draft.messagesReceivedQueue.splice(0, messages.length);
    for (const message of messages) {
      if (draft.messages.index[message.id]) draft.messages.index[message.id] = message;
      else draft.messagesQueue.push(message);
    }
    Object.assign(draft.messages.heights, heights);
  },
  [ChatTypes.MESSAGE_SHOW]: (draft, { messages, shownAt }) => {
    if (messages.length === 0) return;
    if (!draft.fetchingEditMessages) draft.processEditMessages = false;
    draft.messagesQueue.splice(0, messages.length);
    delete draft.answerError;
    delete draft.answerPendingId;
    backToEditing(draft, messages[0].botId);
    const chunk = lastChunk(draft.messages);
    const listed = new Set(chunk);
    for (const message of messages) {
      if (!listed.has(message.id)) chunk.push(message.id);
      draft.messages.index[message.id] = message;
    }
    draft.prefillValue = '';
    draft.lastMessageDisplayed = shownAt;
    refundFromLastChunk(draft, messages[0].botId);
  },
  [ChatTypes.UPDATE_MESSAGES]: (draft, { messages }) => {
    for (const message of messages) if (draft.messages.index[message.id]) draft.messages.index[message.id] = message;
  },
  [ChatTypes.UPDATE_MESSAGE_HEIGHT]: (draft, { messageId, height }) => {
    draft.messages.heights[messageId] = Math.ceil(height);
  },
  [ChatTypes.UPDATE_MESSAGE_INFO]: (draft, { messageId, info }) => {
    const content = draft.messages.index[messageId]?.message;
    if (content) content.info = info;
  },
  [ChatTypes.FETCH_AUTOCOMPLETE_SUGGESTIONS_SUCCEEDED]: (draft, { id, suggestions }) => {
    draft.suggestions[id] = suggestions;
  },
  [ChatTypes.FETCH_GRAPHS_REQUESTED]: (draft) => {
    draft.fetchingBots = 'requested';
  },
  [ChatTypes.FETCH_GRAPHS_SUCCEEDED]: (draft, { bots }) => {
    draft.fetchingBots = 'done';
    draft.bots.index = Object.fromEntries(bots.map((bot) => [bot.id, bot]));
    draft.bots.list = bots.map((bot) => bot.id);
  },
  [ChatTypes.FETCH_GRAPHS_FAILED]: (draft) => {
    draft.fetchingBots = 'failed';
  },
  [ChatTypes.FETCH_BOTSTATUS_SUCCEEDED]: (draft, { botId, botStatus }) => {
    const bot = draft.bots.index[botId];
    if (bot) bot.botStatus = botStatus;
  },
  [ChatTypes.SWITCH_BOT]: (draft, { botId }) => {
    delete draft.paymentData;
    delete draft.userData;
    draft.messagesReceivedQueue = [];
    draft.messagesQueue = [];
    draft.complete = false;
    draft.prefillValue = '';
    draft.lastMessageDisplayed = 0;
    draft.messages = messagesInitialState as Draft<MessagesIndex>;
    markActiveBot(draft, botId);
    resetEditState(draft);
  },
  [ChatTypes.SWITCH_MESSAGES_LIST]: (draft, { index }) => {
    draft.messages.listIndex = index;
  },
  [ChatTypes.CHAT_DISPLAY_END]: (draft) => {
    draft.messages.listIndex = draft.messages.lists.length - 1;
  },
  [ChatTypes.FINISH_DISPLAY_MESSAGE]: (draft) => {
    delete draft.fetchingAround;
  },
  [ChatTypes.SEND_MESSAGE_PENDING]: (draft, { id }) => {
    draft.answerPendingId = id;
    delete draft.answerError;
  },
  [ChatTypes.SEND_MESSAGE_DONE]: (draft) => {
    delete draft.answerPendingId;
    delete draft.answerError;
  },
  [ChatTypes.SEND_MESSAGE_ERROR]: (draft, error) => {
    delete draft.answerPendingId;
    draft.answerError = error;
  },
  [ChatTypes.UPDATE_PAYMENT_DATA]: (draft, { paymentData }) => {
    draft.paymentData = paymentData;
  },
  [ChatTypes.UPDATE_USER_DATA]: (draft, { userData }) => {
    draft.userData = userData;
  },
  [ChatTypes.DELETE_MESSAGE_REQUESTED]: (draft, { message }) => {
    markMessage(draft, message.id, { deleting: true });
  },
  [ChatTypes.DELETE_MESSAGE_SUCCEEDED]: (draft, { message }) => {
    backToEditing(draft, message.botId);
    draft.prefillValue = answerPrefill(message);
    cutAtAnswer(draft, message.id);
    delete draft.answerError;
    refundFromLastChunk(draft, message.botId);
  },
  // The deletion is over either way: a failed answer must not stay marked as being deleted, or it
  // could never be deleted again.
  [ChatTypes.DELETE_MESSAGE_FAILED]: (draft, { message }) => {
    markMessage(draft, message.id, { deleting: false, error: true });
    delete draft.answerError;
  },
  [ChatTypes.DELETE_MESSAGE_FAILED_RECOVER]: (draft, { message }) => {
    markMessage(draft, message.id, { deleting: false, error: false });
    delete draft.answerError;
  },
  [ChatTypes.DELETE_MESSAGES_REQUESTED]: (draft) => {
    draft.fetching = true;
    delete draft.answerError;
  },
  [ChatTypes.DELETE_MESSAGES_SUCCEEDED]: (draft, { botId }) => {
    backToEditing(draft, botId);
    delete draft.answerError;
  },
  [ChatTypes.DELETE_MESSAGES_FAILED]: (draft) => {
    draft.fetching = false;
  },
  [ChatTypes.UNLOCK_BOT]: (draft, { botId }) => {
    backToEditing(draft, botId);
  },
  [ChatTypes.EDIT_MESSAGE_START]: (draft, { startId, message, immediately }) => {
    const messages = draft.messages;
    const current = messages.lists[messages.listIndex] ?? [];
    const at = current.indexOf(message.id);
    draft.editing = {
      startMessageId: startId,
      messageId: message.id,
      messagesBackup: {
        index: JSON.parse(JSON.stringify(messages.index)) as Record<string, Message>,
        list: at < 0 ? [] : current.slice(at),
        lists: messages.lists.slice(messages.listIndex + 1).map((list) => [...list]),
        heights: { ...messages.heights },
      },
      prefillValueBackup: draft.prefillValue,
      animationDone: false,
      ...(immediately && { immediately }),
    };
    draft.prefillValue = answerPrefill(message);
  },
  [ChatTypes.EDIT_MESSAGE_START_TRANSITION_MOVE]: (draft, { startId, messageId }) => {
    const start = draft.messages.index[startId];
    if (start) start.editState = EditState.FIRST;
    if (draft.editing) draft.editing.animationDone = true;
    cutAtAnswer(draft, messageId);
  },
  [ChatTypes.EDIT_MESSAGE_STARTED]: (draft, { fast }) => {
    delete draft.editing;
    draft.editingFast = fast;
  },
  [ChatTypes.EDIT_MESSAGE_CANCEL]: (draft) => {
    const editing = draft.editing;
    if (editing) {
      const { messagesBackup } = editing;
      lastChunk(draft.messages).push(...messagesBackup.list);
      draft.messages.lists.push(...messagesBackup.lists);
      Object.assign(draft.messages.index, messagesBackup.index);
      Object.assign(draft.messages.heights, messagesBackup.heights);
      draft.prefillValue = editing.prefillValueBackup;
    }
    resetEditState(draft);
    removeEditMarkers(draft);
  },
  [ChatTypes.EDIT_TOGGLE_MESSAGES]: (draft, { id }) => {
    if (draft.openEditMessages[id]) delete draft.openEditMessages[id];
    else draft.openEditMessages[id] = true;
  },
  [ChatTypes.FETCH_EDIT_MESSAGES_REQUESTED]: (draft) => {
    draft.fetchingEditMessages = true;
  },
  [ChatTypes.FETCH_EDIT_MESSAGES_SUCCEEDED]: (draft) => {
    draft.fetchingEditMessages = false;
  },
  [ChatTypes.PROCESS_EDIT_MESSAGES_REQUESTED]: (draft) => {
    draft.processEditMessages = true;
  },
  [ChatTypes.CHAT_TRANSITION_START]: (draft) => {
    draft.inTransition = true;
  },
  [ChatTypes.CHAT_TRANSITION_END]: (draft) => {
    draft.inTransition = false;
  },
  [ChatForeignTypes.LOGIN_SUCCEEDED]: () => chatInitialState,
  [ChatForeignTypes.LOGOUT_SUCCEEDED]: () => chatInitialState,
};

const chatAction = actionCreatorsFor<ChatPayloads>();
export const fetchMessagesRequested = chatAction(ChatTypes.FETCH_MESSAGES_REQUESTED);
export const fetchMessagesSucceeded = chatAction(ChatTypes.FETCH_MESSAGES_SUCCEEDED);
export const fetchMessagesFailed = chatAction(ChatTypes.FETCH_MESSAGES_FAILED);
export const fetchMessagesEmpty = chatAction(ChatTypes.FETCH_MESSAGES_EMPTY);
export const messageReceived = chatAction(ChatTypes.MESSAGE_RECEIVED);
export const messageRendered = chatAction(ChatTypes.MESSAGE_RENDERED);
export const messageShow = chatAction(ChatTypes.MESSAGE_SHOW);
export const updateMessages = chatAction(ChatTypes.UPDATE_MESSAGES);
export const updateMessageHeightAction = chatAction(ChatTypes.UPDATE_MESSAGE_HEIGHT);
export const updateMessageInfo = chatAction(ChatTypes.UPDATE_MESSAGE_INFO);
export const fetchAutocompleteSuggestionsSucceeded = chatAction(ChatTypes.FETCH_AUTOCOMPLETE_SUGGESTIONS_SUCCEEDED);
export const fetchGraphsRequested = chatAction(ChatTypes.FETCH_GRAPHS_REQUESTED);
export const fetchGraphsSucceeded = chatAction(ChatTypes.FETCH_GRAPHS_SUCCEEDED);
export const fetchGraphsFailed = chatAction(ChatTypes.FETCH_GRAPHS_FAILED);
export const fetchBotStatusSucceeded = chatAction(ChatTypes.FETCH_BOTSTATUS_SUCCEEDED);
export const switchBotAction = chatAction(ChatTypes.SWITCH_BOT);
export const switchMessagesList = chatAction(ChatTypes.SWITCH_MESSAGES_LIST);
export const chatDisplayEnd = chatAction(ChatTypes.CHAT_DISPLAY_END);
export const finishDisplayMessage = chatAction(ChatTypes.FINISH_DISPLAY_MESSAGE);
export const sendMessagePending = chatAction(ChatTypes.SEND_MESSAGE_PENDING);
export const sendMessageDone = chatAction(ChatTypes.SEND_MESSAGE_DONE);
export const sendMessageError = chatAction(ChatTypes.SEND_MESSAGE_ERROR);
export const deleteMessageRequested = chatAction(ChatTypes.DELETE_MESSAGE_REQUESTED);
export const deleteMessageSucceeded = chatAction(ChatTypes.DELETE_MESSAGE_SUCCEEDED);
export const deleteMessageFailed = chatAction(ChatTypes.DELETE_MESSAGE_FAILED);
export const deleteMessageFailedRecover = chatAction(ChatTypes.DELETE_MESSAGE_FAILED_RECOVER);
export const deleteMessagesRequested = chatAction(ChatTypes.DELETE_MESSAGES_REQUESTED);
export const deleteMessagesSucceeded = chatAction(ChatTypes.DELETE_MESSAGES_SUCCEEDED);
export const deleteMessagesFailed = chatAction(ChatTypes.DELETE_MESSAGES_FAILED);
export const unlockBotAction = chatAction(ChatTypes.UNLOCK_BOT);
export const editMessageStartAction = chatAction(ChatTypes.EDIT_MESSAGE_START);
export const editMessageStartTransitionMove = chatAction(ChatTypes.EDIT_MESSAGE_START_TRANSITION_MOVE);
export const editMessageFinishedTransitionMove = chatAction(ChatTypes.EDIT_MESSAGE_FINISHED_TRANSITION_MOVE);
export const editMessageStarted = chatAction(ChatTypes.EDIT_MESSAGE_STARTED);
export const editMessageCancel = chatAction(ChatTypes.EDIT_MESSAGE_CANCEL);
export const editToggleMessages = chatAction(ChatTypes.EDIT_TOGGLE_MESSAGES);
export const fetchEditMessagesRequested = chatAction(ChatTypes.FETCH_EDIT_MESSAGES_REQUESTED);
export const fetchEditMessagesSucceeded = chatAction(ChatTypes.FETCH_EDIT_MESSAGES_SUCCEEDED);
export const processEditMessagesRequested = chatAction(ChatTypes.PROCESS_EDIT_MESSAGES_REQUESTED);
export const chatTransitionStart = chatAction(ChatTypes.CHAT_TRANSITION_START);
export const chatTransitionEnd = chatAction(ChatTypes.CHAT_TRANSITION_END);
