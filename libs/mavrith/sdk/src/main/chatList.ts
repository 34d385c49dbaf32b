// The render items of a legacy chat: the visible messages of the chunk on screen with their meta data
// and, around them, loaders, section labels, edit loaders, the open question's input, the end item and
// the bottom spacer.
import {
  CHAT_LOADER_HEIGHT,
  EditState,
  END_MESSAGE_HEIGHT,
  getChatServices,
  inputItem,
  isMessageItem,
  isUserMessage,
  isVisibleMessage,
  mergeBatchAnswers,
  withOffsets,
  emptyMeta,
  type BotRequest,
  type ChatRenderItem,
  type Message,
  type MessageItem,
  type UnplacedItem,
} from '@quorvanta/feature/chat';
import type { ChatState } from '../state/chatState';
import { userIdOf, type ChatRoot } from './chatRoot';
import {
  getActiveBot,
  getCurrentMessagesFiltered,
  getIsAtEndOfEditMode,
  getIsInEditMode,
  getLastMessages,
  getRequest,
  isDisplayingLastMessages,
} from './selectors';

const LEGACY_TOP_SPACER = 16;
const EDIT_MARKERS = new Set([EditState.NEW, EditState.FIRST, EditState.LAST]);

/** The visible messages of the chunk on screen with their meta data. */
export function legacyChatMessageList(
  messages: readonly Message[],
  userId: string | undefined,
  heights: Readonly<Record<string, number>>,
): MessageItem<Message>[] {
  const lastUser = messages.findLastIndex((message) => isUserMessage(message, userId));
  let firstOldEditId: string | undefined;
  const items: MessageItem<Message>[] = [];
  messages.forEach((message, index) => {
    const fromUser = isUserMessage(message, userId);
    const marker = message.editState;
    const isEdit = marker !== undefined && EDIT_MARKERS.has(marker);
    const isOld = marker === EditState.OLD;
    const isFirstOldEdit = isOld && Boolean(items.at(-1)?.meta.isEdit);
    if (isFirstOldEdit) firstOldEditId = message.id;
    const deletable = fromUser && !message.undeletable && (index === lastUser || Boolean(message.multidelete));
    items.push({
      id: message.id,
      message,
      height: heights[message.id] ?? 0,
      offset: 0,
      meta: {
        ...emptyMeta(),
        deletable,
        editable: deletable && message.editInfo !== undefined && message.editInfo !== null,
        isFromUser: fromUser,
        isLast: index === messages.length - 1,
        isLastFromUser: index === lastUser,
        isLastNonEdit: messages[index + 1]?.editState === EditState.FIRST,
        isEdit,
        isFirstEdit: marker === EditState.FIRST,
        isLastEdit: marker === EditState.LAST,
        isInEditArea: marker !== undefined,
        isFirstOldEdit,
        ...(isOld && { firstOldEditId }),
      },
    });
  });
  return items;
}

type Item = UnplacedItem<Message>;

/** Folds each run of replayed messages into a loader that counts the user's answers in it. */
function foldEditRuns(items: Item[], chat: ChatState, userId: string | undefined, atEnd: boolean): Item[] {
  const { editLoaderHeight } = getChatServices().layout;
  const trimmed = [...items];
  while (trimmed.length && isMessageItem(trimmed.at(-1)!) && (trimmed.at(-1) as MessageItem<Message>).meta.isLastEdit)
    trimmed.pop();
  const result: Item[] = [];
  let loader: Extract<Item, { type: 'EditLoader' }> | undefined;
  for (const item of trimmed) {
    const meta = 'meta' in item ? item.meta : undefined;
    if (meta?.firstOldEditId !== undefined && isMessageItem(item)) {
      if (meta.isFirstOldEdit) {
        const before = result.at(-1);
        loader = {
          type: 'EditLoader',
          id: item.id,
          answerCount: 0,
          complete: false,
          last: false,
          height: editLoaderHeight,
          meta: before && 'meta' in before ? before.meta : undefined,
        };
        result.push(loader);
      }
      if (loader && chat.openEditMessages[loader.id]) result.push(item);
      if (loader && meta.isFromUser) loader.answerCount += 1;
      continue;
    }
    if (loader) loader.complete = true;
    result.push(item);
  }
  if (loader) {
    // Answers of the replay still waiting to be shown count as well, up to the replay's end.
    for (const message of [...chat.messagesReceivedQueue, ...chat.messagesQueue]) {
      if (message.editState === EditState.LAST) break;
      if (message.editState === EditState.OLD && isVisibleMessage(message) && isUserMessage(message, userId))
        loader.answerCount += 1;
    }
  }
  if (atEnd) {
    const last = result.at(-1);
    if (last && isMessageItem(last) && last.meta.isEdit)
      result.push({
        type: 'EditLoader',
        id: 'last',
        answerCount: 0,
        complete: true,
        last: true,
        editingFast: chat.editingFast,
        height: editLoaderHeight,
        meta: last.meta,
      });
    if (loader) Object.assign(loader, { complete: true, last: true });
  }
  return result;
}

/** The space the open question's input takes below the list. */
function inputHeight(request: BotRequest, key: string, heights: Readonly<Record<string, number>>): number {
  const { layout } = getChatServices();
  if (request.type === 'multipleChoice' || request.type === 'multiSelect')
    return Math.min(heights[key] ?? 0, (layout.windowHeight * 2) / 3);
  if (request.type === 'date' || request.type === 'timespan') return layout.dateInputHeight;
  if (request.type === 'yesNo' || request.type === 'batch') return heights[key] ?? 0;
  return layout.textInputHeight;
}

const INLINE_KEY_PREFIX: Partial<Record<BotRequest['type'], string>> = {
  multipleChoice: 'MultipleChoice',
  multiSelect: 'MultiSelect',
  yesNo: 'YesNo',
  batch: 'Batch',
};

/** Space below the last question so that it can be scrolled up above its input. */
function bottomSpacer(items: readonly ChatRenderItem<Message>[], heights: Readonly<Record<string, number>>): number {
  let rest = 0;
  for (const item of items) {
    rest = Math.max(0, rest - item.height);
    const request = isMessageItem(item) ? item.message.request : undefined;
    if (!request) continue;
    const key = `${INLINE_KEY_PREFIX[request.type] ?? ''}::${item.id}`;
    const height = inputHeight(request, key, heights);
    rest = Math.max(0, rest - height) + height;
  }
  return rest;
}

const hasClientEnd = (messages: readonly Message[]) =>
  messages.some(
    (message) =>
      message.request?.type === 'action' &&
      (message.request.actions ?? []).some((action) => action.type === 'client-end'),
  );

/** Builds the render items of the chat as it is now (without the reuse of earlier items). */
export function buildLegacyMessagesForList(state: ChatRoot): ChatRenderItem<Message>[] {
  const { chat } = state;
  const userId = userIdOf(state);
  const heights = chat.messages.heights;
  const inEditMode = getIsInEditMode(state);
  const atEnd = getIsAtEndOfEditMode(state);
  const lastShown = isDisplayingLastMessages(chat);
  const complete = chat.complete && chat.messages.listIndex === 0;
  const { layout } = getChatServices();

  let items: Item[] = mergeBatchAnswers(
    legacyChatMessageList(getCurrentMessagesFiltered(state), userId, heights),
    heights,
    false,
  );
  if (inEditMode) items = foldEditRuns(items, chat, userId, atEnd);
  if (!lastShown) items.push({ type: 'ChatLoader', id: 'end', height: CHAT_LOADER_HEIGHT });

  const request = getRequest(state);
  const last = items.at(-1);
  const editStarting = Boolean(chat.editing && !chat.editing.animationDone);
  if (request && last && 'meta' in last && last.meta && last.type !== 'EditLoader') {
    const question = chat.messages.index[request.messageId ?? ''];
    if (question) {
      const input = inputItem(request, question, last.meta, heights, lastShown);
      if (input) items.push(input);
    }
  }

  // Section labels before the first message of each known section.
  const known = new Map(chat.messages.sections.map((section) => [section.id, section]));
  const labelled = new Set<string>();
  const withLabels: Item[] = [];
  items.forEach((item, index) => {
    const sectionId = isMessageItem(item) ? item.message.sectionId : undefined;
    const section = sectionId === undefined ? undefined : known.get(sectionId);
    if (section && !labelled.has(section.id)) {
      labelled.add(section.id);
      const firstOfIncompleteChat = index === 0 && !complete;
      if (!firstOfIncompleteChat && !(isMessageItem(item) && item.meta.isFirstEdit))
        withLabels.push({
          type: 'SectionName',
          id: section.id,
          section,
          meta: isMessageItem(item) ? item.meta : undefined,
          height: layout.sectionNameHeight,
        });
    }
    withLabels.push(item);
  });
  items = withLabels;

  if (items.length > 0)
    items.unshift(
      complete
        ? { type: 'Spacer', id: String(LEGACY_TOP_SPACER), height: LEGACY_TOP_SPACER }
        : { type: 'ChatLoader', id: 'start', height: CHAT_LOADER_HEIGHT },
    );

  if (lastShown && hasClientEnd(getLastMessages(state)) && (!inEditMode || editStarting)) {
    const status = getActiveBot(state).botStatus.status;
    const type =
      status === 'sent' || status === 'pendingSubmission' ? 'EndMessageDeprecated' : 'EndPreviewMessageDeprecated';
    items.push({ type, id: '', height: END_MESSAGE_HEIGHT });
  }

  const placed = withOffsets(items);
  const spacer = bottomSpacer(placed, heights);
  if (spacer > 0) return withOffsets([...items, { type: 'Spacer', id: String(spacer), height: spacer }]);
  return placed;
}

/**
 * Keeps identities stable for the views: items equal to one of the previous list are that item, and a
 * list equal to the previous one is the previous list.
 */
export function reuseItems<T>(previous: readonly T[] | undefined, next: T[]): readonly T[] {
  if (!previous) return next;
  const earlier = new Map(previous.map((item) => [JSON.stringify(item), item]));
  const reused = next.map((item) => earlier.get(JSON.stringify(item)) ?? item);
  return reused.length === previous.length && reused.every((item, index) => item === previous[index])
    ? previous
    : reused;
}

let lastInput: { chat: ChatState; user: unknown; yearId: unknown } | undefined;
let lastList: readonly ChatRenderItem<Message>[] | undefined;

/** The render items of the legacy chat, recomputed only when the chat or the user changed. */
export function getMessagesForList(state: ChatRoot): readonly ChatRenderItem<Message>[] {
  const bot = getActiveBot(state);
  if (lastInput && lastInput.chat === state.chat && lastInput.user === state.user && lastInput.yearId === bot.id)
    return lastList!;
  lastList = reuseItems(lastList, buildLegacyMessagesForList(state));
  lastInput = { chat: state.chat, user: state.user, yearId: bot.id };
  return lastList;
}
