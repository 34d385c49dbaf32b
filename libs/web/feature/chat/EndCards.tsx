// The cards of closing messages: the end of a section of a legacy chat (new messages wait until the
// user goes on, or four seconds passed), the end of a legacy chat with what comes next for the year,
// and the end of a task.
import { useEffect, useState } from 'react';
import { Button, Markdown } from '@quorvanta/design-system';
import {
  chatEndType,
  isNewlyAdded,
  isWarningEnd,
  useMessageAnimationPause,
  type AnyMessage,
  type MessageMeta,
  type OnlyMessage,
} from '@quorvanta/feature/chat';
import { bridgeSelectors, type BridgeRoot } from '@quorvanta/feature/legacy-modern-bridge';
import { useDebug } from '@quorvanta/feature/ui';
import { yearsSelectors, type YearsRoot } from '@quorvanta/feature/years';
import { legacyChatSelectors, type ChatRoot } from '@quorvanta/sdk';
import { euro, useSelector, useTranslation } from '@quorvanta/util';
import { useHotkey, useRouter } from '@quorvanta/web-hooks';
// The file itself, not the package's index: that index holds the year screens, which hold the chat.
import { TasksStatusCard } from '@quorvanta/web-feature/years/overview/TasksStatusCard';

/** How long the section's button waits before it presses itself. */
export const SECTION_NEXT_MS = 4000;

export function SectionEndCard({ message, meta }: { message: AnyMessage; meta: MessageMeta }) {
  const content = message.message ?? { type: 'section' };
  const sectionId = 'sectionId' in message ? message.sectionId : undefined;
  const emoji = useSelector(
    (state: ChatRoot) => state.chat.messages.sections.find((section) => section.id === sectionId)?.emoji,
  );
  // Only a section end that arrives as the newest message holds the chat back.
  const [waiting, setWaiting] = useState(meta.isLast);
  useMessageAnimationPause(waiting);
  useEffect(() => {
    if (!waiting) return undefined;
    const timer = setTimeout(() => setWaiting(false), SECTION_NEXT_MS);
    return () => clearTimeout(timer);
  }, [waiting]);
  const next = () => setWaiting(false);
  useHotkey('mod+0', () => waiting && next(), 'chat');
  useHotkey('Enter', () => waiting && next(), 'chat');
  return (
    <div className="qv-end-card qv-end-card--section">
      <span className="qv-end-card__badge" aria-hidden="true">
        {emoji ?? '🏁'}
        <span className="qv-end-card__check">✓</span>
      </span>
      {content.title ? <strong>{content.title}</strong> : null}
      {content.text ? <Markdown source={content.text} /> : null}
      {waiting && content.sectionNext ? (
        <Button onClick={next} animationDuration={SECTION_NEXT_MS}>
          {content.sectionNext}
        </Button>
      ) : null}
    </div>
  );
}

export function ChatEndCard({ content }: { content: OnlyMessage }) {
  const t = useTranslation().ChatView;
  const router = useRouter();
  const debug = useDebug();
  const facts = useSelector(
    (state: BridgeRoot) => ({
      refund: bridgeSelectors.getRefund(state) ?? 0,
      deliveredBefore: bridgeSelectors.getWasDeliveredBefore(state),
      status: bridgeSelectors.getYearStatus(state),
      deliveryState: legacyChatSelectors.getActiveBot(state).botStatus.deliveryState,
      year: bridgeSelectors.getActiveYearNumber(state),
      yearId: bridgeSelectors.getActiveYearId(state),
    }),
    shallowEqual,
  );
  const type = chatEndType(facts);
  const texts = content.states?.[type] ?? content.states?.[content.fallbackState ?? 'editingNeutral'];
  const param = debug || facts.year === undefined ? facts.yearId : String(facts.year);
  const go = () =>
    param &&
    router.push({
      pattern: type === 'pendingSubmission' ? '/steuerjahr/[id]/uebermittlung' : '/steuerjahr/[id]/abschluss',
      params: { id: param },
    });
  useHotkey('mod+0', () => type !== 'done' && go(), 'chat');
  if (!texts) return null;
  return (
    <div className={`qv-end-card qv-end-card--final qv-end-card--${isWarningEnd(type) ? 'warning' : 'success'}`}>
      <span className="qv-end-card__emoji" aria-hidden="true">
        {texts.emoji}
      </span>
      <strong>{texts.title}</strong>
      {type === 'editingPositive' ? <span className="qv-end-card__amount">{euro(facts.refund)}</span> : null}
      <Markdown source={texts.text} />
      {type !== 'done' && texts.actionText ? <p>{texts.actionText}</p> : null}
      {type !== 'done' ? <Button onClick={go}>{texts.buttonText || t.chatDone()}</Button> : null}
    </div>
  );
}

export function TaskEndCard({ message, content }: { message: AnyMessage; content: OnlyMessage }) {
  const t = useTranslation().ChatView;
  const unsupported = content.type === 'unsupported';
  // Judged once: a task that was just finished shows its end alone, the next step comes on return.
  const [newlyAdded] = useState(() => isNewlyAdded(message));
  const { yearId, taskId } = useSelector((state: YearsRoot) => yearsSelectors.getLatestTaskContext(state));
  const showStatus = useSelector(
    (state: YearsRoot) =>
      !newlyAdded &&
      yearId !== undefined &&
      yearsSelectors.getYearActionStatus(state, yearId) !== 'unsupported' &&
      !yearsSelectors.getTask(state, yearId, taskId)?.blockedBy,
  );
  const card = (
    <div className={`qv-end-card qv-end-card--${unsupported ? 'warning' : 'success'}`}>
      <span
        className={`qv-end-card__icon qv-end-card__icon--${unsupported ? 'warning' : 'success'}`}
        aria-hidden="true"
      >
        {unsupported ? '⚠' : '✓'}
      </span>
      <strong>{content.title || (unsupported ? t.unsupported() : t.taskDone())}</strong>
      {content.text ? <Markdown source={content.text} /> : null}
    </div>
  );
  if (!showStatus || !yearId) return card;
  return (
    <div className="qv-end-card-group">
      {card}
      <TasksStatusCard yearId={yearId} taskId={taskId} />
    </div>
  );
}

function shallowEqual<T extends object>(a: T, b: T): boolean {
  return (Object.keys(a) as (keyof T)[]).every((key) => a[key] === b[key]);
}
