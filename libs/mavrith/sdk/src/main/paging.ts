// Loading a legacy chat: the bot list, one bot's status, switching the bot, and pages of messages
// around, before and after what is loaded.
import { acceptLegacyMessages, isEmptyInfo, scopeBots, type Message, type MessageInfo } from '@quorvanta/feature/chat';
import { events, getLoggingProvider, getPrerenderProvider, getYearId } from '@quorvanta/util';
import {
  chatDisplayEnd,
  fetchBotStatusSucceeded,
  fetchGraphsFailed,
  fetchGraphsRequested,
  fetchGraphsSucceeded,
  fetchMessagesEmpty,
  fetchMessagesFailed,
  fetchMessagesRequested,
  fetchMessagesSucceeded,
  finishDisplayMessage,
  switchBotAction,
  switchMessagesList,
  updateMessageInfo,
  type PageDirection,
} from '../state/chatState';
import type { ChatAsyncAction } from './chatRoot';
import { isDisplayingLastMessages } from './selectors';
import { getLegacyChatServices } from './services';

const AROUND_DEFAULT = 10;
const SHOW_END_PAUSE_MS = 100;

const delay = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

const warn = (message: string) => getLoggingProvider().logMessage(message, { type: 'warning' });

/** Heights of messages measured before they are stored; with no service installed all are 0. */
export const measureHeights = (messages: readonly Message[]): Promise<Record<string, number>> =>
  getPrerenderProvider().measureHeights(messages);

export const fetchBots = (): ChatAsyncAction => async (dispatch) => {
  dispatch(fetchGraphsRequested());
  try {
    const { bots, activeBotId } = await getLegacyChatServices().api.fetchBots();
    if (bots.length === 0) warn('received empty bots array from backend');
    dispatch(fetchGraphsSucceeded({ bots: scopeBots(bots), activeBotId }));
  } catch {
    dispatch(fetchGraphsFailed());
  }
};

/** Loads one bot's status; a failure leaves the known status as it is. */
export const fetchBotStatus =
  (botId: string | undefined = getYearId()): ChatAsyncAction =>
  async (dispatch) => {
    if (!botId) {
      warn('Try to update botStatus without active bot');
      return;
    }
    try {
      const botStatus = await getLegacyChatServices().api.fetchBotStatus(botId);
      dispatch(fetchBotStatusSucceeded({ botId, botStatus }));
    } catch {
      // The status shown stays the one known.
    }
  };

export interface FetchMessagesOptions extends PageDirection {
  section?: string;
  pure?: boolean;
  onlySections?: boolean;
  keepMessageIds?: boolean;
  limitBefore?: number;
  limitAfter?: number;
  include?: boolean;
}

/** The target of a jump is well covered by what is loaded: no request needed. */
function aroundIsCovered(
  lists: readonly string[][],
  complete: boolean,
  around: string,
  limitBefore = AROUND_DEFAULT,
  limitAfter = AROUND_DEFAULT,
): number | undefined {
  const chunk = lists.findIndex((list) => list.includes(around));
  if (chunk < 0) return undefined;
  const position = lists[chunk].indexOf(around);
  const beforeCovered = (chunk === 0 && complete) || position >= limitBefore;
  const afterCovered = chunk === lists.length - 1 || lists[chunk].length - position >= limitAfter;
  return beforeCovered && afterCovered ? chunk : undefined;
}

/** Loads a page of the active bot's chat and merges it into the chunks. */
export const fetchMessages =
  (options: FetchMessagesOptions = {}): ChatAsyncAction =>
  async (dispatch, getState) => {
    const { section, before, after, around, pure, keepMessageIds, limitBefore, limitAfter } = options;
    if (section !== undefined) {
      const ids = getState().chat.messages.sections.find((candidate) => candidate.id === section)?.messageIds ?? [];
      if (ids.length === 0) return;
      await dispatch(fetchMessages({ around: ids[0], limitBefore: 0, limitAfter: ids.length - 1, include: true }));
      return;
    }
    const botId = getYearId();
    if (!botId) {
      warn('No yearId found in fetchMessages');
      return;
    }
    const { chat } = getState();
    if (around !== undefined) {
      const covered = aroundIsCovered(chat.messages.lists, chat.complete, around, limitBefore, limitAfter);
      if (covered !== undefined) {
        if (covered !== chat.messages.listIndex) dispatch(switchMessagesList({ index: covered }));
        return;
      }
    }
    if (before !== undefined && chat.complete && chat.messages.listIndex === 0) return;
    const direction: PageDirection = { before, after, around };
    if (!keepMessageIds) dispatch(fetchMessagesRequested(direction));
    const include = options.include ?? false;
    try {
      const request = getLegacyChatServices().api.fetchMessages({
        botId,
        include: include ? 'true' : undefined,
        before,
        after,
        around,
        limitBefore,
        limitAfter,
        all: keepMessageIds,
      });
      if (pure) {
        // The request only tells the server which bot is active; its answer is not needed.
        void request.catch(() => undefined);
        return;
      }
      const page = await request;
      const messages = acceptLegacyMessages(page.messages);
      if (messages.length === 0 && !options.onlySections) {
        // Nothing to merge, but the loaders must not keep spinning.
        if (!keepMessageIds) dispatch(fetchMessagesEmpty(direction));
        return;
      }
      const heights = await measureHeights(messages);
      dispatch(
        fetchMessagesSucceeded({
          ...direction,
          botId,
          messages,
          sections: page.sections,
          hasMoreBefore: page.hasMoreBefore,
          hasMoreAfter: page.hasMoreAfter,
          heights,
          include,
          onlySections: options.onlySections,
        }),
      );
    } catch (error) {
      dispatch(fetchMessagesFailed({ ...direction, error }));
    }
  };

export const fetchSections = (): ChatAsyncAction => (dispatch) => dispatch(fetchMessages({ onlySections: true }));

/** Switches the chat to a bot: empties it and loads the newest page (the whole chat with `replacement`). */
export const switchBot =
  (botId: string | undefined = getYearId(), replacement = false, pure = false): ChatAsyncAction =>
  async (dispatch) => {
    if (!botId) {
      warn('No yearId found in switchBot');
      return;
    }
    dispatch(switchBotAction({ botId, replacement }));
    await dispatch(fetchMessages({ pure, keepMessageIds: replacement }));
  };

export const refreshBot = (): ChatAsyncAction => async (dispatch) => {
  const botId = getYearId();
  if (!botId) {
    warn('No yearId found in refreshBot');
    return;
  }
  await dispatch(switchBot(botId));
};

/** Shows the live end of the chat and scrolls there. */
export const displayLastMessages = (): ChatAsyncAction => async (dispatch, getState) => {
  if (!isDisplayingLastMessages(getState().chat)) {
    dispatch(chatDisplayEnd());
    await delay(SHOW_END_PAUSE_MS);
  }
  await events.emit('chat.showEnd', { animated: true });
};

/** Jumps to a message: loads around it, lets the view scroll there and highlights it. */
export const displayMessageInChat =
  (messageId: string): ChatAsyncAction =>
  async (dispatch) => {
    await dispatch(fetchMessages({ around: messageId }));
    dispatch(finishDisplayMessage());
    await events.emit('chat.message.highlight', { messageId });
  };

/** Loads and stores the help text of a legacy message; nothing happens without a `helpId`. */
export const fetchMessageInfo =
  (messageId: string): ChatAsyncAction<MessageInfo | undefined> =>
  async (dispatch, getState) => {
    const helpId = getState().chat.messages.index[messageId]?.message?.helpId;
    if (!helpId) return undefined;
    const info = await getLegacyChatServices().api.fetchMessageInfo(helpId);
    if (isEmptyInfo(info)) return undefined;
    dispatch(updateMessageInfo({ messageId, info: info! }));
    return info;
  };
