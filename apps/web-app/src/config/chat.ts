// The chat engines of both generations: the display queue of legacy chats, the client actions they
// carry and what the user sees when the chat moved on elsewhere.
import { setChatServices, type FinishRecovery } from '@quorvanta/feature/chat';
import { registerChatClientActions } from '@quorvanta/feature/legacy-modern-bridge';
import { installDisplayQueue, registerLegacyClientActions, type ChatRoot } from '@quorvanta/sdk';
import { getTranslation, type AppStore } from '@quorvanta/util';
import { showAlert } from '@quorvanta/web-util';

const OUT_OF_SYNC_ALERT_SECONDS = 4;

/** Tells the user the chat is reloaded; the reload runs when the alert closes itself. */
function outOfSyncAlert(finish: FinishRecovery): void {
  const texts = getTranslation().sendMessageAction;
  showAlert({
    headline: texts.outOfSync(),
    description: texts.reloadingChatBecauseOfError(),
    submitable: false,
    cancelable: false,
    autoCloseAfterSeconds: OUT_OF_SYNC_ALERT_SECONDS,
    onClose: () => void finish(),
  });
}

export function installChatEngine(store: AppStore<ChatRoot>): void {
  setChatServices({ outOfSync: outOfSyncAlert });
  installDisplayQueue(store);
  registerLegacyClientActions();
  registerChatClientActions();
}
