// The scrolling list of a chat: the render items of either generation, kept at the newest message
// while the user is there, with a button back down when they are not, older history on the way up,
// and new bot messages read out to screen readers.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import type { AnyMessage, ChatRenderItem } from '@quorvanta/feature/chat';
import { isReactionsAnswer, itemKey, noReactionFilter } from '@quorvanta/feature/chat';
import { events, useEventEffect, useTranslation } from '@quorvanta/util';
import { ChatMessage } from './ChatMessage';
import { EditLoaderCard, HistoryLoaderCard, ReadonlyInfoCard } from './ChatCards';
import { ChoiceButtons, YesNoButtons } from './widgets/ChoiceButtons';
import { MultiSelectAnswer } from './widgets/MultiSelectAnswer';
import { ChatBatchInput } from './widgets/BatchReaction';
import { ChatVastInput } from './widgets/DataReaction';

/** How close to the end (px) still counts as being there. */
const AT_END_SLACK = 200;
const HIGHLIGHT_MS = 1500;
const SCROLL_DOWN_BLOCK_MS = 1000;
/** Items drawn at first; more as the user scrolls up, so long chats open as fast as short ones. */
const WINDOW = 40;

export interface HistoryLoader {
  /** Loads older messages (legacy chats); undefined when the start is reached. */
  loadOlder?: () => void;
  loading: boolean;
  failed: boolean;
  loadNewer?: () => void;
  newerLoading?: boolean;
  newerFailed?: boolean;
}

export interface MessageListProps {
  items: readonly ChatRenderItem[];
  isStatic?: boolean;
  history?: HistoryLoader;
  /** Drawn under the items, above the bottom (the input bar lives outside the list). */
  footer?: ReactNode;
  /** Leads to the year's task overview (from the notice of a read-only task). */
  onOverview?: () => void;
}

/** The id of the lowest message whose top is above the list's bottom edge. */
function lastMessageInView(list: HTMLElement): string | undefined {
  const bottom = list.getBoundingClientRect().bottom;
  const rows = list.querySelectorAll<HTMLElement>('[data-message-id]');
  for (let at = rows.length - 1; at >= 0; at -= 1)
    if (rows[at].getBoundingClientRect().top < bottom) return rows[at].dataset.messageId;
  return undefined;
}

function questionLabel(message: AnyMessage | undefined): string {
  return (message?.message?.text ?? '').replace(/[*_#>`[\]]/g, '').slice(0, 120);
}

/** Items the screen draws around the list (the input bar) or not at all. */
const DRAWN_ELSEWHERE = new Set<ChatRenderItem['type']>([
  'TextInput',
  'DateInput',
  'EndMessageDeprecated',
  'EndPreviewMessageDeprecated',
]);

interface ItemProps {
  item: ChatRenderItem;
  isStatic?: boolean;
  highlighted: boolean;
  onOverview?: () => void;
  history?: HistoryLoader;
}

function Item({ item, isStatic, highlighted, onOverview, history }: ItemProps) {
  switch (item.type) {
    case undefined:
      if (isReactionsAnswer(item.message))
        return <ChatVastInput message={item.message} meta={item.meta} isStatic={isStatic} />;
      // Reaction and batch questions are drawn by their own items.
      if (!noReactionFilter(item.message)) return null;
      return <ChatMessage message={item.message} meta={item.meta} isStatic={isStatic} highlighted={highlighted} />;
    case 'MultipleChoice':
      if (item.request.multipleChoiceType === 'reaction')
        return <ChatVastInput message={item.message} request={item.request} meta={item.meta} isStatic={isStatic} />;
      return isStatic ? null : <ChoiceButtons request={item.request} label={questionLabel(item.message)} />;
    case 'Batch':
      return <ChatBatchInput message={item.message} request={item.request} meta={item.meta} isStatic={isStatic} />;
    case 'YesNo':
      return isStatic ? null : <YesNoButtons request={item.request} label={questionLabel(item.message)} />;
    case 'MultiSelect':
      return isStatic ? null : <MultiSelectAnswer request={item.request} label={questionLabel(item.message)} />;
    case 'SectionName':
      return (
        <h2 className="qv-section-label">
          <span aria-hidden="true">{item.section.emoji}</span> {item.section.title}
        </h2>
      );
    case 'BatchCompound':
      return (
        <ChatBatchInput message={item.message} meta={item.meta} questionId={item.questionId} isStatic={isStatic} />
      );
    case 'ReadonlyInfo':
      return <ReadonlyInfoCard onOverview={onOverview} />;
    case 'EditLoader':
      return <EditLoaderCard item={item} />;
    case 'ChatLoader':
      return item.id === 'start' ? (
        <HistoryLoaderCard direction="start" failed={Boolean(history?.failed)} onLoad={history?.loadOlder} />
      ) : (
        <HistoryLoaderCard direction="end" failed={Boolean(history?.newerFailed)} onLoad={history?.loadNewer} />
      );
    case 'SpacerBottom':
      return <div className="qv-list__spacer qv-list__spacer--bottom" aria-hidden="true" />;
    case 'Spacer':
      return <div className="qv-list__spacer" style={{ height: item.height }} aria-hidden="true" />;
    default:
      // Inputs in the bar, loaders and cards are drawn by the screen around the list.
      return null;
  }
}

export function MessageList({ items, isStatic, history, footer, onOverview }: MessageListProps) {
  const t = useTranslation();
  const scroller = useRef<HTMLDivElement>(null);
  const atEnd = useRef(true);
  const [showDown, setShowDown] = useState(false);
  const [downBlocked, setDownBlocked] = useState(false);
  const [highlight, setHighlight] = useState<string>();
  const [windowSize, setWindowSize] = useState(WINDOW);
  const [announcement, setAnnouncement] = useState('');
  const keepFromBottom = useRef<number | null>(null);

  const scrollToEnd = useCallback((smooth: boolean) => {
    const element = scroller.current;
    if (!element) return;
    element.scrollTo({ top: element.scrollHeight, behavior: smooth ? 'smooth' : 'auto' });
  }, []);

  const drawn = useMemo(() => items.filter((item) => !DRAWN_ELSEWHERE.has(item.type)), [items]);
  const hidden = Math.max(0, drawn.length - windowSize);
  const shown = hidden ? drawn.slice(hidden) : drawn;

  // While the user is at the end, the end stays in view as items grow; otherwise the view keeps its place.
  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element) return;
    if (keepFromBottom.current !== null) {
      element.scrollTop = element.scrollHeight - keepFromBottom.current;
      keepFromBottom.current = null;
    } else if (atEnd.current) element.scrollTop = element.scrollHeight;
  }, [shown]);

  // Read out each new bot message.
  const lastBot = [...items].reverse().find((item) => item.type === undefined && !item.meta.isFromUser);
  const lastBotId = lastBot?.id;
  const seen = useRef<string | undefined>(lastBotId);
  useEffect(() => {
    if (!lastBot || lastBot.type !== undefined || seen.current === lastBot.id) return;
    seen.current = lastBot.id;
    setAnnouncement(t.ChatView.newMessage({ text: questionLabel(lastBot.message) }));
  }, [lastBotId, lastBot, t]);

  const onScroll = () => {
    const element = scroller.current;
    if (!element) return;
    const end = element.scrollTop + element.clientHeight + AT_END_SLACK >= element.scrollHeight;
    if (end !== atEnd.current) void events.emit('chat.atEnd', end).catch(() => undefined);
    atEnd.current = end;
    setShowDown(!end);
    void events
      .emit('messagesInView.change', {
        lastMessageId: lastMessageInView(element),
        atStart: element.scrollTop <= 0 && hidden === 0 && !history?.loadOlder,
        atEnd: end,
      })
      .catch(() => undefined);
    if (element.scrollTop < AT_END_SLACK) {
      if (hidden > 0) {
        keepFromBottom.current = element.scrollHeight - element.scrollTop;
        setWindowSize((size) => size + WINDOW);
      } else if (history?.loadOlder && !history.loading && !history.failed) history.loadOlder();
    }
    if (end && history?.loadNewer && !history.newerLoading && !history.newerFailed) history.loadNewer();
  };

  useEventEffect(
    'chat.showEnd',
    (event) => {
      if (isStatic) return;
      atEnd.current = true;
      requestAnimationFrame(() => scrollToEnd(event?.animated !== false));
    },
    [isStatic],
  );
  useEventEffect('chat.willShowEnd', () => {
    setDownBlocked(true);
    setTimeout(() => setDownBlocked(false), SCROLL_DOWN_BLOCK_MS);
  });
  useEventEffect('chat.scrollToMessage', ({ messageId }) => {
    const index = drawn.findIndex((item) => item.id === messageId);
    if (index >= 0 && index < hidden) setWindowSize(drawn.length - index + WINDOW);
    requestAnimationFrame(() =>
      scroller.current
        ?.querySelector(`[data-message-id="${CSS.escape(messageId)}"]`)
        ?.scrollIntoView({ block: 'center', behavior: 'smooth' }),
    );
  });
  useEventEffect('chat.message.highlight', ({ messageId }) => {
    setHighlight(messageId);
    setTimeout(() => setHighlight((now) => (now === messageId ? undefined : now)), HIGHLIGHT_MS);
  });

  return (
    <div className="qv-list-frame">
      <div
        ref={scroller}
        className="qv-list"
        onScroll={onScroll}
        role="log"
        aria-label={t.ChatView.messages()}
        aria-live="off"
      >
        {shown.map((item) => (
          <div key={itemKey(item)} className="qv-list__item">
            <Item
              item={item}
              isStatic={isStatic}
              highlighted={highlight === item.id}
              onOverview={onOverview}
              history={history}
            />
          </div>
        ))}
        {footer}
      </div>
      {showDown && !downBlocked && !isStatic ? (
        <button
          type="button"
          className="qv-scroll-down"
          aria-label={t.ChatView.scrollDown()}
          onClick={() => scrollToEnd(true)}
        >
          ↓
        </button>
      ) : null}
      <div className="qv-visually-hidden" aria-live="polite" role="status">
        {announcement}
      </div>
    </div>
  );
}
