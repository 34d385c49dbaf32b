// One message of the chat: a bot text with its level tag and help, the user's answer in the brand (or
// partner) colour with its context menu, an address on a map, a form answer, or an end card.
import { memo, useEffect, useState, type ReactNode } from 'react';
import { Api } from '@quorvanta/api';
import { Markdown, Spinner } from '@quorvanta/design-system';
import {
  addressLine,
  decodeDisplayText,
  type AnyMessage,
  type MessageMeta,
  type OnlyMessage,
} from '@quorvanta/feature/chat';
import { useDebug, type UiRoot } from '@quorvanta/feature/ui';
import { offersDelete, type BridgeRoot } from '@quorvanta/feature/legacy-modern-bridge';
import { useSelector, useTranslation } from '@quorvanta/util';
import { toast } from '@quorvanta/web-util';
import { editAnswer, removeAnswer } from './answerActions';
import { ChatEndCard, SectionEndCard, TaskEndCard } from './EndCards';
import { PopupMenu } from './PopupMenu';
import { useInfo } from './HelpPanel';

const LEVEL_TAGS = { hint: 'info', tip: 'success', warn: 'warning', important: 'danger' } as const;
const DEBUG_WARNING_MS = 45;

function MapPicture({ latitude, longitude }: { latitude?: number; longitude?: number }) {
  const [url, setUrl] = useState<string>();
  const dark = typeof document !== 'undefined' && document.documentElement.getAttribute('data-mode') === 'dark';
  useEffect(() => {
    if (latitude === undefined || longitude === undefined) return undefined;
    let objectUrl: string | undefined;
    let cancelled = false;
    Api.placeImage(Api.getMapImageUrl({ lat: latitude, lng: longitude, theme: dark ? 'dark' : 'light' }))
      .then(async (response) => {
        const picture = response.ok ? await response.blob?.() : undefined;
        if (!picture || cancelled) return;
        objectUrl = URL.createObjectURL(picture);
        setUrl(objectUrl);
      })
      .catch(() => undefined);
    return () => {
      cancelled = true;
      if (objectUrl) URL.revokeObjectURL(objectUrl);
    };
  }, [latitude, longitude, dark]);
  return url ? (
    <img className="qv-bubble__map" src={url} alt="" />
  ) : (
    <div className="qv-bubble__map qv-bubble__map--empty" aria-hidden="true" />
  );
}

function AnswerContent({ content }: { content: OnlyMessage }) {
  const t = useTranslation().ChatView;
  if (content.type === 'address' && content.address)
    return (
      <>
        <MapPicture latitude={content.address.latitude} longitude={content.address.longitude} />
        <span>{addressLine(content.address)}</span>
      </>
    );
  if (content.type === 'form' && content.form)
    return (
      <span className="qv-bubble__form">
        <strong>{content.form.header || content.text}</strong>
        <dl>
          {content.form.values
            .filter((row) => row.value !== '' && row.value !== undefined)
            .map((row, i) => (
              <div key={i}>
                <dt>{[row.prefix, row.shortLabel || row.label].filter(Boolean).join(' ')}</dt>
                <dd>{row.value}</dd>
              </div>
            ))}
        </dl>
      </span>
    );
  if (content.type === 'gallery') return <span>📎 {content.documentIds?.length ?? 0}</span>;
  return <span className="qv-bubble__text">{decodeDisplayText(content.text ?? '') || t.yourAnswer()}</span>;
}

export function AnswerMenu({ message, meta }: { message: AnyMessage; meta: MessageMeta }) {
  const t = useTranslation();
  const debug = useDebug();
  const deletable = useSelector((state: BridgeRoot) => offersDelete(state, message, meta, debug));
  const deleting = Boolean('deleting' in message && message.deleting);
  const content = message.message;
  const copy = async () => {
    const text = content?.address ? addressLine(content.address) : decodeDisplayText(content?.text ?? '');
    try {
      await navigator.clipboard.writeText(text);
      toast.success(t.common.copySuccess());
    } catch {
      toast.error(t.common.copyError());
    }
  };
  return (
    <PopupMenu
      label={t.MessageContextMenu.open()}
      trigger={(open) => (open ? '×' : '✎')}
      items={[
        { label: t.MessageContextMenu.edit(), onSelect: () => editAnswer(message, meta) },
        deletable && {
          label: (
            <>
              {deleting ? <Spinner small /> : null} {t.MessageContextMenu.delete()}
            </>
          ),
          disabled: deleting,
          onSelect: () => removeAnswer(message, meta),
        },
        { label: t.MessageContextMenu.copy(), onSelect: () => void copy() },
        debug && {
          label: t.MessageContextMenu.debugInfo(),
          onSelect: () => toast.info(`${message.id} · ${message.nodeId ?? '–'}`),
        },
      ]}
    />
  );
}

export interface BotBubbleProps {
  message: AnyMessage;
  meta: Pick<MessageMeta, 'isLast' | 'isInEditArea'>;
  highlighted?: boolean;
  /** The message whose help the help button opens (a merged batch item shows its question's). */
  helpMessageId?: string;
  /** Drawn at the bubble's corner (the decision of a reaction). */
  children?: ReactNode;
}

/** A bot text with its level tag and help button. */
export function BotBubble({ message, meta, highlighted, helpMessageId = message.id, children }: BotBubbleProps) {
  const t = useTranslation();
  const debug = useDebug();
  const info = useInfo();
  const alwaysHelp = useSelector((state: UiRoot) => state.ui.helpConfig?.alwaysHelpEnabled ?? false);
  const content = message.message;
  if (!content) return null;
  const level = content.level && content.level !== 'normal' ? LEVEL_TAGS[content.level] : undefined;
  const hasHelp = Boolean(content.helpId) || alwaysHelp;
  const selected = info.isOpen && info.messageId === helpMessageId;
  const duration = message.clientMetadata?.debugInfos?.durationInMs;
  const body = (
    <>
      {level ? <span className={`qv-tag qv-tag--${level}`}>{t.ChatMessage[level]()}</span> : null}
      {content.type === 'image' && content.url && /^https?:\/\//.test(content.url) ? (
        <img className="qv-bubble__image" src={content.url} width={content.width} height={content.height} alt="" />
      ) : null}
      <Markdown source={content.text ?? ''} />
      {debug && duration !== undefined && duration > DEBUG_WARNING_MS ? (
        <span className="qv-bubble__debug">{t.ChatView.processingTime({ ms: Math.round(duration) })}</span>
      ) : null}
    </>
  );
  return (
    <div
      className={`qv-row qv-row--bot${meta.isLast ? ' qv-row--newest' : ''}${meta.isInEditArea ? ' qv-row--edit' : ''}`}
      data-message-id={message.id}
    >
      <div
        className={`qv-bubble qv-bubble--bot${selected ? ' qv-bubble--selected' : ''}${highlighted ? ' qv-bubble--highlight' : ''}`}
      >
        {body}
        {hasHelp ? (
          <button
            type="button"
            className="qv-bubble__help"
            aria-label={t.ChatView.help()}
            aria-expanded={selected}
            onClick={() => info.toggle(helpMessageId)}
          >
            {content.helpId ? 'ℹ' : '?'}
          </button>
        ) : null}
        {children}
      </div>
    </div>
  );
}

export interface ChatMessageProps {
  message: AnyMessage;
  meta: MessageMeta;
  isStatic?: boolean;
  highlighted?: boolean;
}

export const ChatMessage = memo(function ChatMessage({ message, meta, isStatic, highlighted }: ChatMessageProps) {
  const t = useTranslation();
  const content = message.message;
  if (!content?.type) return null;
  if (content.type === 'section') return <SectionEndCard message={message} meta={meta} />;
  if (content.type === 'final') return <ChatEndCard content={content} />;
  if (content.type === 'finalTask' || content.type === 'unsupported')
    return <TaskEndCard message={message} content={content} />;

  if (meta.isFromUser) {
    const wide = content.type === 'address' || content.type === 'image';
    return (
      <div className={`qv-row qv-row--user${meta.isInEditArea ? ' qv-row--edit' : ''}`} data-message-id={message.id}>
        {!isStatic ? <AnswerMenu message={message} meta={meta} /> : null}
        <div
          className={`qv-bubble qv-bubble--user${content.partner ? ' qv-bubble--partner' : ''}${wide ? ' qv-bubble--wide' : ''}${highlighted ? ' qv-bubble--highlight' : ''}`}
        >
          <span className="qv-visually-hidden">{t.ChatView.yourAnswer()}: </span>
          <AnswerContent content={content} />
        </div>
      </div>
    );
  }

  return <BotBubble message={message} meta={meta} highlighted={highlighted} />;
});
