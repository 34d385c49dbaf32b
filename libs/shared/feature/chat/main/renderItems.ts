// The list chat screens draw: messages with their meta data and, around them, the open question's
// input, section labels, loaders and spacers, each with a height and the offset of its top. Both
// generations derive it (the legacy engine and the years feature); the pieces they share live here.
import type { AnyMessage, BotRequest, Section } from '@quorvanta/api';
import { getChatServices } from './chatServices';

export interface MessageMeta {
  deletable: boolean;
  editable: boolean;
  isFromUser: boolean;
  isLast: boolean;
  isLastFromUser: boolean;
  isLastFromBot: boolean;
  isInEditArea: boolean;
  isEdit: boolean;
  isFirstEdit: boolean;
  isLastEdit: boolean;
  isLastNonEdit: boolean;
  isFirstOldEdit: boolean;
  firstOldEditId?: string;
}

interface Placed {
  id: string;
  height: number;
  offset: number;
}

export type InlineInputType = 'MultipleChoice' | 'MultiSelect' | 'YesNo' | 'Batch';
export type BarInputType = 'TextInput' | 'DateInput';

export type MessageItem<M extends AnyMessage = AnyMessage> = Placed & {
  type?: undefined;
  message: M;
  meta: MessageMeta;
};

export type ChatRenderItem<M extends AnyMessage = AnyMessage> =
  | MessageItem<M>
  | (Placed & {
      type: 'Spacer' | 'SpacerBottom' | 'ReadonlyInfo' | 'EndMessageDeprecated' | 'EndPreviewMessageDeprecated';
    })
  | (Placed & { type: 'ChatLoader'; id: 'start' | 'end' })
  | (Placed & { type: 'SectionName'; section: Section; meta?: MessageMeta })
  | (Placed & {
      type: 'EditLoader';
      answerCount: number;
      complete: boolean;
      last: boolean;
      editingFast?: boolean;
      meta?: MessageMeta;
    })
  | (Placed & { type: InlineInputType; message: M; request: BotRequest; meta: MessageMeta })
  | (Placed & { type: BarInputType; request: BotRequest; meta: MessageMeta })
  | (Placed & {
      type: 'BatchCompound';
      previousMessageId: string;
      /** The batch question; `message` is the answer, carrying the question's content under its own. */
      questionId: string;
      message: M;
      meta: MessageMeta;
    });

type WithoutOffset<T> = T extends unknown ? Omit<T, 'offset'> & { offset?: number } : never;

/** Items before offsets are computed. */
export type UnplacedItem<M extends AnyMessage = AnyMessage> = WithoutOffset<ChatRenderItem<M>>;

export const CHAT_LOADER_HEIGHT = 50;
export const END_MESSAGE_HEIGHT = 550;

/** The key of an item for lookups, scrolling and the heights of inline inputs. */
export function itemKey(item: Pick<ChatRenderItem, 'type' | 'id'>): string {
  if (item.type === undefined) return item.id;
  return item.id === '' ? item.type : `${item.type}::${item.id}`;
}

export const isMessageItem = <M extends AnyMessage>(
  item: UnplacedItem<M> | ChatRenderItem<M>,
): item is MessageItem<M> => item.type === undefined;

const INLINE_INPUTS: Partial<Record<BotRequest['type'], InlineInputType>> = {
  multipleChoice: 'MultipleChoice',
  multiSelect: 'MultiSelect',
  yesNo: 'YesNo',
  batch: 'Batch',
};

const BAR_INPUTS: Partial<Record<BotRequest['type'], BarInputType>> = {
  date: 'DateInput',
  timespan: 'DateInput',
  text: 'TextInput',
  number: 'TextInput',
  autocomplete: 'TextInput',
  address: 'TextInput',
  form: 'TextInput',
};

export const isInlineRequest = (request: BotRequest): boolean => INLINE_INPUTS[request.type] !== undefined;

/**
 * The item of the open question's input: inline choices under the question (only when `inlineShown`),
 * else the space kept for the input bar. Other request types have no item.
 */
export function inputItem<M extends AnyMessage>(
  request: BotRequest,
  question: M,
  meta: MessageMeta,
  heights: Readonly<Record<string, number>>,
  inlineShown: boolean,
): UnplacedItem<M> | undefined {
  const id = request.messageId ?? question.id;
  const inline = INLINE_INPUTS[request.type];
  if (inline) {
    if (!inlineShown) return undefined;
    return { type: inline, id, message: question, request, meta, height: heights[`${inline}::${id}`] ?? 0 };
  }
  const bar = BAR_INPUTS[request.type];
  if (!bar) return undefined;
  const { layout } = getChatServices();
  return {
    type: bar,
    id,
    request,
    meta,
    height: bar === 'DateInput' ? layout.dateInputHeight : layout.textInputHeight,
  };
}

const isBatchAnswer = (message: AnyMessage) =>
  Boolean(message.response) && (message.request?.type === 'batch' || message.message?.type === 'batch');

/**
 * Merges each batch answer with the question before it into one compound item. A batch answer that is
 * the first item has no question: `keepLoneAnswer` decides whether it stays.
 */
export function mergeBatchAnswers<M extends AnyMessage>(
  items: UnplacedItem<M>[],
  heights: Readonly<Record<string, number>>,
  keepLoneAnswer: boolean,
): UnplacedItem<M>[] {
  const result: UnplacedItem<M>[] = [];
  for (const item of items) {
    if (!isMessageItem(item) || !isBatchAnswer(item.message)) {
      result.push(item);
      continue;
    }
    const previous = result.at(-1);
    if (!previous || !isMessageItem(previous)) {
      if (keepLoneAnswer) result.push(item);
      continue;
    }
    result.pop();
    const previousKey = itemKey({ type: 'Batch', id: previous.id });
    result.push({
      type: 'BatchCompound',
      id: item.id,
      previousMessageId: previousKey,
      questionId: previous.id,
      // The answer keeps its own identity, so editing or deleting the compound acts on the answer.
      message: { ...item.message, message: { ...previous.message.message, ...item.message.message } } as M,
      meta: item.meta,
      height: heights[previousKey] ?? 0,
    });
  }
  return result;
}

/** Gives every item the sum of the heights before it. */
export function withOffsets<M extends AnyMessage>(items: UnplacedItem<M>[]): ChatRenderItem<M>[] {
  let offset = 0;
  return items.map((item) => {
    const placed = { ...item, offset } as ChatRenderItem<M>;
    offset += item.height;
    return placed;
  });
}

const indexMemo = new WeakMap<readonly ChatRenderItem[], Map<string, ChatRenderItem>>();

export function getMessagesForListIndex<M extends AnyMessage>(
  items: readonly ChatRenderItem<M>[],
): Map<string, ChatRenderItem<M>> {
  let index = indexMemo.get(items) as Map<string, ChatRenderItem<M>> | undefined;
  if (!index) {
    index = new Map(items.map((item) => [itemKey(item), item]));
    indexMemo.set(items, index as Map<string, ChatRenderItem>);
  }
  return index;
}

export const getMessageOffset = (items: readonly ChatRenderItem[], key: string): number =>
  getMessagesForListIndex(items).get(key)?.offset ?? 0;

export const getMessageHeight = (items: readonly ChatRenderItem[], key: string): number =>
  getMessagesForListIndex(items).get(key)?.height ?? 0;

export function getListContentHeight(items: readonly ChatRenderItem[]): number {
  const last = items.at(-1);
  return last ? last.offset + last.height : 0;
}

export function getSpacerHeight(items: readonly ChatRenderItem[]): number {
  const last = items.at(-1);
  return last?.type === 'Spacer' ? last.height : 0;
}

export const emptyMeta = (): MessageMeta => ({
  deletable: false,
  editable: false,
  isFromUser: false,
  isLast: false,
  isLastFromUser: false,
  isLastFromBot: false,
  isInEditArea: false,
  isEdit: false,
  isFirstEdit: false,
  isLastEdit: false,
  isLastNonEdit: false,
  isFirstOldEdit: false,
});
