// The undo key of the chat: mod+Z offers to delete the user's last answer. It asks first, and inside a
// text field the key stays the field's own undo.
import { useEffect } from 'react';
import { bridgeSelectors, deleteLastAnswer, type BridgeRoot } from '@quorvanta/feature/legacy-modern-bridge';
import { getLoggingProvider, getState, useTranslation } from '@quorvanta/util';
import { showAlert, toast } from '@quorvanta/web-util';
import { isTypingTarget } from './keys';

export function useUndoLastAnswer(enabled: boolean) {
  const t = useTranslation();
  useEffect(() => {
    if (!enabled) return undefined;
    const listener = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.key.toLowerCase() !== 'z' || event.shiftKey) return;
      if (isTypingTarget(event.target)) return;
      if (!bridgeSelectors.getLastMessageFromUser(getState<BridgeRoot>())) return;
      event.preventDefault();
      const texts = t.deleteMessageHandler;
      showAlert({
        headline: texts.deleteAnswerQuestion(),
        description: texts.deleteLastAnswerDescription(),
        submitText: texts.delete(),
        cancelText: t.Alert.not(),
        cancelable: true,
        danger: true,
        onSubmit: () =>
          void deleteLastAnswer().catch((error: unknown) => {
            getLoggingProvider().logException(error, { type: 'warning' });
            toast.error(texts.deleteFailed());
          }),
      });
    };
    window.addEventListener('keydown', listener);
    return () => window.removeEventListener('keydown', listener);
  }, [enabled, t]);
}
