// What the chat asks before it changes earlier answers: editing or deleting one answer, cancelling an
// edit, restarting the task or the legacy year. The verdicts come from the bridge; this file turns them
// into alerts and runs the operation once the user agreed.
import { ServerConflictError } from '@quorvanta/api';
import { recoverOutOfSync, type AnyMessage, type MessageMeta } from '@quorvanta/feature/chat';
import {
  bridgeSelectors,
  deleteAnswer,
  deleteMessages,
  deleteVerdict,
  editCancel,
  editStart,
  editVerdict,
  reloadChat,
  type BridgeRoot,
} from '@quorvanta/feature/legacy-modern-bridge';
import { yearsSelectors } from '@quorvanta/feature/years';
import { legacyChatSelectors } from '@quorvanta/sdk';
import { createTrackingFunction, getLoggingProvider, getState, getTranslation } from '@quorvanta/util';
import { showAlert, toast } from '@quorvanta/web-util';

type Meta = Pick<MessageMeta, 'editable' | 'deletable' | 'isInEditArea'>;

interface DeleteTracking {
  botId?: string;
  basedOn: 'tasks' | 'chat';
  nodeId?: string;
  version?: string;
}

const track = createTrackingFunction<{
  messages_delete: DeleteTracking;
  messages_delete_submit: DeleteTracking;
  messages_delete_cancel: DeleteTracking;
}>();

function deleteTracking(answer: AnyMessage): DeleteTracking {
  const state = getState<BridgeRoot>();
  const { yearId, taskId } = yearsSelectors.getLatestTaskContext(state);
  const botId = bridgeSelectors.getActiveYearId(state);
  return {
    botId,
    basedOn: yearId && taskId ? 'tasks' : 'chat',
    nodeId: 'nodeId' in answer && answer.nodeId ? answer.nodeId : answer.id,
    version: yearsSelectors.getYearVersion(state, botId),
  };
}

/**
 * Runs an operation. When the back end says the chat moved on (another window or device changed it),
 * the user is told and the chat is loaded anew; any other failure is told in a toast and changes nothing.
 */
function run(operation: () => Promise<unknown>, failure: string): void {
  operation().catch(async (error: unknown) => {
    if (error instanceof ServerConflictError) return recoverOutOfSync(() => reloadChat());
    getLoggingProvider().logException(error, { type: 'warning' });
    toast.error(failure);
  });
}

export function editAnswer(answer: AnyMessage, meta: Meta): void {
  const t = getTranslation();
  const texts = t.editMessageHandler;
  const start = () => run(() => editStart(answer), texts.editFailed());
  switch (editVerdict(getState<BridgeRoot>(), meta)) {
    case 'notEditable':
      return showAlert({
        headline: texts.editAnswerNotPossible(),
        description: texts.editAnswerNotPossibleDescription(),
      });
    case 'duringEdit':
      return showAlert({ headline: texts.editAnswerNotPossible(), description: texts.editDuringEditError() });
    case 'askSubmitted':
      return showAlert({
        headline: texts.editAnswerQuestion(),
        description: texts.editAnswerQuestionDescription(),
        submitText: texts.forceEdit(),
        cancelText: t.Alert.not(),
        cancelable: true,
        danger: true,
        onSubmit: start,
      });
    case 'start':
      return start();
  }
}

export function removeAnswer(answer: AnyMessage, meta: Meta): void {
  const t = getTranslation();
  const texts = t.deleteMessageHandler;
  const remove = (event: 'messages_delete' | 'messages_delete_submit') => {
    void track(event, deleteTracking(answer));
    run(() => deleteAnswer(answer), texts.deleteFailed());
  };
  const ask = (description: string, submitText: string, onCancel?: () => void) =>
    showAlert({
      headline: texts.deleteAnswerQuestion(),
      description,
      submitText,
      cancelText: t.Alert.not(),
      cancelable: true,
      danger: true,
      onSubmit: () => remove('messages_delete_submit'),
      onCancel,
    });
  switch (deleteVerdict(getState<BridgeRoot>(), answer, meta)) {
    case 'notDeletable':
      return showAlert({
        headline: texts.deleteAnswerNotPossible(),
        description: texts.deleteAnswerNotPossibleDescription(),
      });
    case 'duringEdit':
      return showAlert({ headline: texts.deleteAnswerNotPossible(), description: texts.deleteDuringEditError() });
    case 'askSubmitted':
      return ask(texts.submissionIsNecessaryAfterDeleteInfo(), texts.forceDelete());
    case 'deleteLast':
      return remove('messages_delete');
    case 'askEarlier':
      return ask(
        texts.deleteAnswerQuestionDescription(),
        texts.goBackTillHere(),
        () => void track('messages_delete_cancel', deleteTracking(answer)),
      );
  }
}

/** Cancels the edit on screen; an edit the back end already holds is only dropped after asking. */
export function cancelEdit(): void {
  const state = getState<BridgeRoot>();
  const t = getTranslation();
  const cancel = () => run(() => editCancel(), t.editMessageHandler.editFailed());
  if (bridgeSelectors.getClientEditingActive(state)) return cancel();
  const texts = t.editCancel;
  showAlert({
    headline: texts.headline(),
    description: texts.description(),
    submitText: texts.yes(),
    cancelText: t.Alert.not(),
    cancelable: true,
    danger: true,
    onSubmit: cancel,
  });
}

/** Asks, then restarts the task on screen (or the whole chat of the legacy year). */
export function confirmRestart(): void {
  const state = getState<BridgeRoot>();
  const t = getTranslation();
  const texts = t.useDeleteMessagesAlert;
  const { yearId, taskId } = yearsSelectors.getLatestTaskContext(state);
  const task = yearsSelectors.getTask(state, yearId, taskId);
  const botName = task?.title ?? legacyChatSelectors.getActiveBot(state).name ?? '';
  showAlert({
    headline: texts.restartBot({ botName }),
    description: task ? texts.restartTaskDescription({ taskTitle: task.title }) : texts.restartBotDescription(),
    submitText: texts.yesRestart(),
    cancelText: t.Alert.not(),
    cancelable: true,
    danger: true,
    onSubmit: () => run(() => deleteMessages(), texts.restartFailed()),
  });
}
