// Public surface of the legacy chat engine: the `chat` and `tasks` slices, the operations (plain and
// bound to the store), the display queue, the selectors and list derivation, and its services.
import { bindAllSelectors, bindAllToState, useSelector } from '@quorvanta/util';
import * as paging from './main/paging';
import * as send from './main/send';
import * as rollback from './main/rollback';
import * as selectors from './main/selectors';
import { getMessagesForList } from './main/chatList';
import { getChatProgress } from './main/chatProgress';
import type { ChatRoot } from './main/chatRoot';
import { updateMessageHeightAction } from './state/chatState';

export * from './state/chatState';
export * from './state/tasksState';
export * from './main/services';
export * from './main/chunks';
export { installDisplayQueue, nextGroup, BOT_MESSAGE_PACE_MS } from './main/displayQueue';
export { DELETE_RECOVER_MS, REPLAY_PAGE_PAUSE_MS } from './main/rollback';
export { registerLegacyClientActions } from './main/clientActions';
export { legacyChatMessageList, buildLegacyMessagesForList, reuseItems } from './main/chatList';
export { chatProgress, orderSections, type ChatProgress, type SectionProgress } from './main/chatProgress';
export type { ChatRoot, ChatAsyncAction } from './main/chatRoot';
export type { FetchMessagesOptions } from './main/paging';

const boundSelectors = {
  getCurrentMessages: selectors.getCurrentMessages,
  getLastMessages: selectors.getLastMessages,
  getRequest: selectors.getRequest,
  getActiveBot: selectors.getActiveBot,
  getBots: selectors.getBots,
  getChatRefund: selectors.getChatRefund,
};

/** Action creators, for dispatching inside other asynchronous actions. */
export const legacyChatActions = { ...paging, ...send, ...rollback };
/** Selectors over the full state. */
export const legacyChatSelectors = { ...selectors, getMessagesForList, getChatProgress };

export const {
  fetchBots,
  fetchBotStatus,
  switchBot,
  refreshBot,
  fetchMessages,
  fetchSections,
  displayLastMessages,
  displayMessageInChat,
  fetchMessageInfo,
  sendLegacyMessage,
} = bindAllToState({
  fetchBots: paging.fetchBots,
  fetchBotStatus: paging.fetchBotStatus,
  switchBot: paging.switchBot,
  refreshBot: paging.refreshBot,
  fetchMessages: paging.fetchMessages,
  fetchSections: paging.fetchSections,
  displayLastMessages: paging.displayLastMessages,
  displayMessageInChat: paging.displayMessageInChat,
  fetchMessageInfo: paging.fetchMessageInfo,
  sendLegacyMessage: send.sendLegacyMessage,
});

export const { deleteLegacyAnswer, deleteMessages, unlockBot, editMessage, cancelEditMessage, finishEditMessage } =
  bindAllToState({
    deleteLegacyAnswer: rollback.deleteLegacyAnswer,
    deleteMessages: rollback.deleteMessages,
    unlockBot: rollback.unlockBot,
    editMessage: rollback.editMessage,
    cancelEditMessage: rollback.cancelEditMessage,
    finishEditMessage: rollback.finishEditMessage,
  });

export const { updateMessageHeight } = bindAllToState({
  updateMessageHeight: (messageId: string, height: number) => updateMessageHeightAction({ messageId, height }),
});

export const { getCurrentMessages, getLastMessages, getRequest, getActiveBot, getBots, getChatRefund } =
  bindAllSelectors<ChatRoot, typeof boundSelectors>(boundSelectors);

export const useLegacyMessagesForList = () => useSelector(getMessagesForList);
export const useChatProgress = () => useSelector(getChatProgress);
export const useLegacyRequest = () => useSelector(selectors.getRequest);
export const useBots = () =>
  useSelector(selectors.getBots, (a, b) => a.length === b.length && a.every((bot, i) => bot === b[i]));
export const useChatFetching = () => useSelector((state: ChatRoot) => state.chat.fetching);
