// The chat of a task and the chat of a legacy year: the list, the send state, the input bar of the open
// question and the help panel, around the engine's derived items.
import { useEffect, useState, type ReactNode } from 'react';
import { Button, InfoBox, Spinner } from '@quorvanta/design-system';
import type { BotRequest } from '@quorvanta/feature/chat';
import {
  useIsInEditMode,
  useMessagesForList,
  useRefund,
  useRequest,
  useSendError,
  useSendPending,
} from '@quorvanta/feature/legacy-modern-bridge';
import {
  fetchTaskMessages,
  useTask,
  useTaskFetchingMessages,
  useYear,
  yearsSelectors,
  type YearsRoot,
} from '@quorvanta/feature/years';
import { useUserId } from '@quorvanta/feature/profile';
import { RefundAmount, useOpenCalculation } from '@quorvanta/web-feature/calculation';
import { legacyChatActions, useChatFetching, type ChatRoot } from '@quorvanta/sdk';
import { getLoggingProvider, getStore, useSelector, useTranslation } from '@quorvanta/util';
import { HelpPanel, InfoProvider } from './HelpPanel';
import { InputBar, usesInputBar } from './InputBar';
import { MessageList } from './MessageList';
import { ChatMenu } from './ChatMenu';
import { ChatPills } from './ChatPills';
import { EditBar } from './EditBar';
import { LegacyBack, LegacyTitle } from './LegacyHeader';
import { ChatProgressRail, ChatProgressStrip } from './progress/ChatProgressBar';
import { useSendStatus } from './sendStatus';
import { useUndoLastAnswer } from './useUndoLastAnswer';

const INPUT_BAR_DELAY_MS = 250;

/** The send-status banner: a delay notice, the failure (a click retries) and the recovery. */
function SendStatusBanner() {
  const t = useTranslation().ChatView;
  const pending = useSendPending();
  const error = useSendError();
  const status = useSendStatus(pending, Boolean(error));
  if (status === 'error' && error)
    return (
      <button
        type="button"
        className="qv-send-status qv-send-status--error"
        role="alert"
        onClick={() => void error.retry()}
      >
        <strong>{t.sendingAnswerError()}</strong> <span>{t.clickBannerToTryAgain()}</span>
      </button>
    );
  if (status === 'delay')
    return (
      <div className="qv-send-status qv-send-status--delay" role="status">
        <Spinner small /> {t.difficultiesSending()}
      </div>
    );
  if (status === 'resolved')
    return (
      <div className="qv-send-status qv-send-status--resolved" role="status">
        {t.internetConnectionRestored()}
      </div>
    );
  return null;
}

/** The input bar of the open question, once the question has been on screen a moment. */
function OpenQuestion({ request, hidden }: { request: BotRequest | undefined; hidden?: boolean }) {
  const [visible, setVisible] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setVisible(true), INPUT_BAR_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);
  if (!visible || hidden || !usesInputBar(request)) return null;
  return <InputBar key={request.messageId} request={request} />;
}

/** The year's refund estimate; pressing it opens the calculation behind it. */
export function RefundBadge() {
  const refund = useRefund();
  const yearId = useSelector(
    (state: YearsRoot) => yearsSelectors.getTaskContextYearId(state) ?? yearsSelectors.getActiveYearId(state),
  );
  const openCalculation = useOpenCalculation();
  if (refund === undefined) return null;
  const amount = <RefundAmount value={refund} labelled />;
  if (!openCalculation || !yearId)
    return (
      <span className="qv-chat__refund" aria-live="polite">
        {amount}
      </span>
    );
  return (
    <button
      type="button"
      className="qv-chat__refund qv-refund-button"
      aria-live="polite"
      onClick={() => openCalculation(yearId)}
    >
      {amount}
    </button>
  );
}

interface ChatFrameProps {
  /** Without a title the screen around the chat draws the header (the task screen does). */
  title?: ReactNode;
  back?: ReactNode;
  /** Along the header's bottom edge (narrow screens) and beside the chat (wide screens). */
  progress?: { strip: ReactNode; rail: ReactNode };
  /** Drawn over the list: the edit bar of a legacy chat, the pills of a task. */
  top?: ReactNode;
  children: ReactNode;
}

function ChatFrame({ title, back, progress, top, children }: ChatFrameProps) {
  return (
    <InfoProvider>
      <div className="qv-chat">
        {title === undefined ? null : (
          <header className="qv-chat__header">
            {back}
            <h1 className="qv-chat__title">{title}</h1>
            <ChatMenu />
            {progress?.strip}
          </header>
        )}
        <div className="qv-chat__body">
          {progress?.rail}
          <main className="qv-chat__main">
            {top}
            {children}
          </main>
          <HelpPanel />
        </div>
      </div>
    </InfoProvider>
  );
}

export interface TaskChatProps {
  yearId: string;
  taskId: string;
  comingFrom?: string;
  /** Leads to the task overview. */
  onOverview(): void;
  /** Opens another task of the year. */
  onTask(taskId: string): void;
}

const useNextTaskId = (yearId: string, taskId: string) =>
  useSelector((state: YearsRoot) => yearsSelectors.getTasksMeta(state, yearId, taskId)?.nextTaskId);

export function TaskChat({ yearId, taskId, comingFrom, onOverview, onTask }: TaskChatProps) {
  const t = useTranslation().ChatView;
  const task = useTask(yearId, taskId);
  const year = useYear(yearId);
  const userId = useUserId();
  const fetching = useTaskFetchingMessages(yearId, taskId);
  const items = useMessagesForList();
  const request = useRequest();
  const nextTaskId = useNextTaskId(yearId, taskId);
  const final = useSelector((state: YearsRoot) => yearsSelectors.getTaskMessagesFinal(state, yearId, taskId));
  const readonly = Boolean(task?.blockedBy);
  useUndoLastAnswer(!readonly);
  const load = () =>
    void fetchTaskMessages({ yearId, taskId }, comingFrom).catch((error: unknown) =>
      getLoggingProvider().logException(error, { type: 'warning' }),
    );
  useEffect(load, [yearId, taskId, comingFrom, userId]);

  let body: ReactNode;
  if (items.length === 0 && fetching === 'failed')
    body = (
      <div className="qv-chat__center">
        <InfoBox variant="danger">{t.loadFailed()}</InfoBox>
        <Button onClick={load}>{t.loadAgain()}</Button>
      </div>
    );
  else if (items.length === 0)
    body = (
      <div className="qv-chat__center" role="status" aria-label={t.loading()}>
        <Spinner />
      </div>
    );
  else
    body = (
      <>
        <MessageList
          items={items}
          isStatic={readonly}
          onOverview={onOverview}
          footer={
            final ? (
              <div className="qv-chat__next">
                <Button onClick={() => (nextTaskId && nextTaskId !== taskId ? onTask(nextTaskId) : onOverview())}>
                  {nextTaskId && nextTaskId !== taskId ? `${t.nextTask()} →` : t.backToOverview()}
                </Button>
              </div>
            ) : null
          }
        />
        <OpenQuestion request={request} hidden={readonly} />
      </>
    );
  // The pills start afresh for each task; the edit pill stands in for the legacy edit bar.
  const pills =
    year && (task || yearId === taskId) && items.length > 0 ? (
      <ChatPills key={`${yearId}/${taskId}`} yearId={yearId} taskId={taskId} />
    ) : null;
  return <ChatFrame top={pills}>{body}</ChatFrame>;
}

export interface LegacyChatProps {
  /** The year (bot) of the route. */
  botId?: string;
  title: string;
}

export function LegacyChat({ botId, title }: LegacyChatProps) {
  const t = useTranslation().ChatView;
  const userId = useUserId();
  // The active bot is the active year.
  const activeBotId = useSelector((state: YearsRoot) => yearsSelectors.getActiveYearId(state));
  const fetching = useChatFetching();
  const chat = useSelector((state: ChatRoot) => state.chat);
  const items = useMessagesForList();
  const request = useRequest();
  const inEditMode = useIsInEditMode();
  const rightBot = botId !== undefined && activeBotId === botId;
  useUndoLastAnswer(rightBot);

  useEffect(() => {
    if (!botId || !userId) return;
    const { dispatch, getState } = getStore<ChatRoot>();
    const load = async () => {
      if (getState().chat.fetchingBots === 'none') void dispatch(legacyChatActions.fetchBots());
      if (!rightBot) await dispatch(legacyChatActions.switchBot(botId, false, true));
      await dispatch(legacyChatActions.fetchMessages());
    };
    load().catch((error: unknown) => getLoggingProvider().logException(error, { type: 'warning' }));
    // Loads once per bot and user; the active flag follows from the load itself.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [botId, userId]);

  const messages = chat.messages;
  const first = messages.lists[messages.listIndex]?.[0];
  const lastOfChunk = messages.lists[messages.listIndex]?.at(-1);
  const lastShown = messages.listIndex === messages.lists.length - 1;
  const history = {
    loadOlder:
      chat.complete && messages.listIndex === 0
        ? undefined
        : () => first && void getStore<ChatRoot>().dispatch(legacyChatActions.fetchMessages({ before: first })),
    loading: chat.fetchingBefore,
    failed: Boolean(chat.fetchingBeforeFailed),
    loadNewer:
      lastShown || inEditMode || !lastOfChunk
        ? undefined
        : () => void getStore<ChatRoot>().dispatch(legacyChatActions.fetchMessages({ after: lastOfChunk })),
    newerLoading: chat.fetchingAfter,
    newerFailed: Boolean(chat.fetchingAfterFailed),
  };

  return (
    <ChatFrame
      title={<LegacyTitle fallback={title} />}
      back={<LegacyBack />}
      progress={{ strip: <ChatProgressStrip />, rail: <ChatProgressRail /> }}
      top={<EditBar />}
    >
      {!rightBot || (items.length === 0 && fetching) ? (
        <div className="qv-chat__center" role="status" aria-label={t.loading()}>
          <Spinner />
        </div>
      ) : (
        <>
          <MessageList items={items} history={history} />
          <SendStatusBanner />
          <OpenQuestion request={request} hidden={!lastShown} />
        </>
      )}
    </ChatFrame>
  );
}
