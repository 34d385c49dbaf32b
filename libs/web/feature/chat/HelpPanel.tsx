// The help panel beside the chat: the help text of one bot message, loaded when it opens, with a way
// back to the message when it has scrolled out of view. It never blocks the chat.
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { InfoBox, Markdown, Spinner } from '@quorvanta/design-system';
import { bridgeSelectors, fetchMessageInfo, type BridgeRoot } from '@quorvanta/feature/legacy-modern-bridge';
import { events, getLoggingProvider, useSelector, useTranslation } from '@quorvanta/util';

interface InfoState {
  messageId?: string;
  isOpen: boolean;
}

interface InfoContext extends InfoState {
  open(messageId: string): void;
  close(): void;
  toggle(messageId: string): void;
}

const Context = createContext<InfoContext | undefined>(undefined);

export function InfoProvider({ children }: { children: ReactNode }) {
  const [state, setState] = useState<InfoState>({ isOpen: false });
  const open = useCallback((messageId: string) => {
    setState({ messageId, isOpen: true });
    void events.emit('survey', { triggerId: 'helpScreenEnter' });
  }, []);
  const close = useCallback(() => setState((now) => ({ ...now, isOpen: false })), []);
  const toggle = useCallback(
    (messageId: string) =>
      setState((now) =>
        now.isOpen && now.messageId === messageId ? { ...now, isOpen: false } : { messageId, isOpen: true },
      ),
    [],
  );
  const value = useMemo(() => ({ ...state, open, close, toggle }), [state, open, close, toggle]);
  return <Context.Provider value={value}>{children}</Context.Provider>;
}

export function useInfo(): InfoContext {
  const info = useContext(Context);
  if (!info) throw new Error('useInfo needs the InfoProvider around the chat');
  return info;
}

export function HelpPanel() {
  const t = useTranslation().ChatInfo;
  const { messageId, isOpen, close } = useInfo();
  const message = useSelector((state: BridgeRoot) =>
    messageId ? bridgeSelectors.getMessageIndex(state)?.[messageId] : undefined,
  );
  const [loading, setLoading] = useState(false);
  const content = message?.message;
  const helpId = content?.helpId;
  const info = content?.info;

  useEffect(() => {
    if (!isOpen || !messageId || !helpId || info) return;
    setLoading(true);
    fetchMessageInfo(messageId)
      .catch((error: unknown) => getLoggingProvider().logException(error, { type: 'warning' }))
      .finally(() => setLoading(false));
  }, [isOpen, messageId, helpId, info]);

  if (!isOpen) return null;
  const closeByButton = () => {
    close();
    void events.emit('survey', { triggerId: 'helpScreenLeave' });
  };
  return (
    <aside className="qv-help" aria-label={t.title()}>
      <div className="qv-help__head">
        <h2>{info?.heading || t.title()}</h2>
        <button type="button" className="qv-help__close" aria-label={t.close()} onClick={closeByButton}>
          ×
        </button>
      </div>
      {messageId ? (
        <button
          type="button"
          className="qv-link-button"
          onClick={() => void events.emit('chat.scrollToMessage', { messageId })}
        >
          ↑ {t.showMessage()}
        </button>
      ) : null}
      {loading && !info ? (
        <Spinner />
      ) : info?.text ? (
        <Markdown source={info.text} />
      ) : (
        <InfoBox variant="info">{t.fallbackText()}</InfoBox>
      )}
    </aside>
  );
}
