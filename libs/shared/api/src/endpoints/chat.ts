// Chat of legacy years: bots, messages, help, server checks, suggestions, tasks and pre-filled data.
import { getApiUrl, getConfig } from '@quorvanta/util';
import { MESSAGE_COUNT, fetchIt } from '../fetchIt';
import { segment, withQuery } from '../qs';
import type { AutocompleteItem } from '../records';
import type { BotStatus, BotsResponse, LegacyMessagesResponse, Message, MessageInfo } from '../chatRecords';
import { addressSuggestions, sortAutocompleteOptions } from './autocomplete';
import { isDebug, withJson } from './request';

/** On a back end whose address contains "plivex" this bot counts as a production bot. */
const STAGING_PRODUCTION_BOT = 'a5817b9d-5061-4cfc-809e-340ed966c4bd';

export interface FetchMessagesOptions {
  botId?: string;
  taskId?: string;
  include?: string;
  /** Messages before this id. */
  before?: string;
  /** Messages after this id. */
  after?: string;
  /** Messages around this id. */
  around?: string;
  limitBefore?: number;
  limitAfter?: number;
  /** Without a position: the whole history. */
  all?: boolean;
  autoPilot?: boolean;
}

/** A message as far as the endpoints read it. */
export interface MessageRef {
  id: string;
  response?: { id?: string };
}

export interface VersionedBot {
  botId: string;
  version?: string | number;
  autopilot?: boolean;
}

const botScope = () => ({ scope: isDebug() ? undefined : 'production' });

function messagesQuery(o: FetchMessagesOptions) {
  const page =
    o.before !== undefined
      ? { messageId: o.before, limitBefore: o.limitBefore ?? MESSAGE_COUNT }
      : o.after !== undefined
        ? { messageId: o.after, limitAfter: o.limitAfter ?? MESSAGE_COUNT }
        : o.around !== undefined
          ? { messageId: o.around, limitBefore: o.limitBefore ?? 10, limitAfter: o.limitAfter ?? 10 }
          : { count: o.all ? 99999 : MESSAGE_COUNT };
  return {
    botId: o.botId,
    taskId: o.taskId,
    include: o.include,
    ...page,
    includeEditFlag: o.autoPilot ? true : undefined,
  };
}

/** Sections without `messageIds` and a missing `messages` arrive as empty lists. */
function repairMessages(answer: Partial<LegacyMessagesResponse>): LegacyMessagesResponse {
  return {
    ...answer,
    messages: answer.messages ?? [],
    ...(answer.sections && {
      sections: answer.sections.map((section) => ({ ...section, messageIds: section.messageIds ?? [] })),
    }),
  };
}

export const chatEndpoints = {
  fetchBots: async (): Promise<BotsResponse> => {
    const answer = await fetchIt<BotsResponse>(withQuery('bots', botScope()));
    if (!getConfig().apiUrl.includes('plivex')) return answer;
    return {
      ...answer,
      bots: answer.bots.map((bot) => (bot.id === STAGING_PRODUCTION_BOT ? { ...bot, scope: 'production' } : bot)),
    };
  },

  fetchBotStatus: (botId: string) => fetchIt<BotStatus>(withQuery(`bots/${segment(botId)}`, botScope())),

  fetchMessages: async (options: FetchMessagesOptions): Promise<LegacyMessagesResponse> =>
    repairMessages(
      await fetchIt<Partial<LegacyMessagesResponse>>(
        `${withQuery('messages', messagesQuery(options))}&user_id=%USER_ID%`,
      ),
    ),

  sendMessage: (message: Message, autopilot = false) =>
    fetchIt<{ messages: Message[]; editModeActive?: boolean }>(
      withQuery('chat', { autopilot }),
      withJson('POST', { message }),
    ),

  editMessage: (message: MessageRef, { botId, version, autopilot = false }: VersionedBot) =>
    fetchIt<void>(
      withQuery(`messages/${segment(message.id)}`, { botId, version, responseId: message.response?.id, autopilot }),
      { method: 'PATCH' },
    ),

  deleteMessage: (message: MessageRef, { botId, version }: VersionedBot) =>
    fetchIt<void>(withQuery(`messages/${segment(message.id)}`, { botId, version, responseId: message.response?.id }), {
      method: 'DELETE',
    }),

  deleteMessages: (botId: string) =>
    fetchIt<void>(`${withQuery('messages', { botId })}&user_id=%USER_ID%`, { method: 'DELETE' }),

  searchInChat: async (botId: string, query: string): Promise<string[]> =>
    (await fetchIt<{ messageIds: string[] }>(`${withQuery('messages/search', { botId, query })}&user_id=%USER_ID%`))
      .messageIds,

  /** The help text of a content's `helpId`, at the open task's help path when a task is open. */
  fetchMessageInfo: async (helpId: string): Promise<MessageInfo | undefined> =>
    (await fetchIt<{ help?: MessageInfo }>(`${getApiUrl('help')}/${segment(helpId)}`)).help,

  asyncValidate: (type: string, value: unknown, options?: unknown) =>
    fetchIt(getApiUrl('check'), withJson('POST', { type, value, options })),

  fetchAutoComplete: async (type: string, query: string): Promise<AutocompleteItem[]> => {
    if (type === 'address') return addressSuggestions(query);
    const answer = await fetchIt<{ options?: AutocompleteItem[] }>(withQuery('autocomplete', { type, query }));
    return sortAutocompleteOptions(answer.options ?? [], query);
  },

  fetchPrefilledAddresses: async (): Promise<AutocompleteItem[]> =>
    (await fetchIt<{ options?: AutocompleteItem[] }>('autocomplete?type=address')).options ?? [],

  resendCompletionMail: (botId: string, version?: string | number) =>
    fetchIt(withQuery('users/%USER_ID%/resend', { botId, version })),

  fetchUserData: async (botId: string) =>
    (await fetchIt<{ data: unknown }>(withQuery('users/%USER_ID%/extra', { botId }))).data,

  fetchTasks: (yearId: string) => fetchIt(`years/${segment(yearId)}/tasks`),

  changeTaskStatus: (yearId: string, taskId: string, action: 'start' | 'finish') =>
    fetchIt(`years/${segment(yearId)}/tasks/${segment(taskId)}`, withJson('PATCH', { action })),

  fetchPrefillSuggestions: () => fetchIt<{ user: unknown; partner?: unknown }>('prefill/suggestion'),

  fetchPrefillDocuments: async (year: string | number): Promise<unknown[]> =>
    (await fetchIt<{ documents?: unknown[] }>(withQuery('prefill/documents', { year }))).documents ?? [],

  fetchPrefillStatus: async (botId: string): Promise<boolean> =>
    (await fetchIt<{ isPrefilled: boolean }>(withQuery('prefill/status', { botId }))).isPrefilled,
};
