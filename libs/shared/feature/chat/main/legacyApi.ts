// The version-1 chat endpoints with the chat model's records.
import { Api, type FetchMessagesOptions } from '@quorvanta/api';
import type { BotsResponse, BotStatus, LegacyMessagesResponse } from '../types/bots';
import type { Message, MessageInfo } from '../types/messages';

export const legacyChatApi = {
  fetchBots: () => Api.fetchBots() as Promise<unknown> as Promise<BotsResponse>,
  fetchBotStatus: (botId: string) => Api.fetchBotStatus(botId) as Promise<unknown> as Promise<BotStatus>,
  /** Sections without `messageIds` and a missing `messages` arrive as empty lists. */
  fetchMessages: (options: FetchMessagesOptions) =>
    Api.fetchMessages<Message>(options) as Promise<LegacyMessagesResponse>,
  sendMessage: (message: Message) => Api.sendMessage<Message>(message),
  editMessage: (message: Message) => Api.editMessage(message, { botId: message.botId, version: message.version }),
  deleteMessage: (message: Message) => Api.deleteMessage(message, { botId: message.botId, version: message.version }),
  deleteMessages: (botId: string) => Api.deleteMessages(botId),
  changeBotStatus: Api.changeBotStatus,
  unlockBot: Api.unlockBot,
  /** The help text of a content's `helpId`, at the open task's help path when a task is open. */
  fetchMessageInfo: (helpId: string) => Api.fetchMessageInfo(helpId) as Promise<MessageInfo | undefined>,
};
