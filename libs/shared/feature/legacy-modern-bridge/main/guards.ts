// What may happen to an answer the user wants to edit or delete, in whichever generation the chat on
// screen is: refused (with the reason), asked first, or done at once. Screens turn the verdict into
// their alerts.
import type { AnyMessage, Message, MessageMeta } from '@quorvanta/feature/chat';
import { legacyChatSelectors } from '@quorvanta/sdk';
import {
  getIsInEditMode,
  getIsTaskContext,
  getLastMessageFromUser,
  getWasSubmitted,
  type BridgeRoot,
} from './selectors';

export type EditVerdict = 'notEditable' | 'duringEdit' | 'askSubmitted' | 'start';
export type DeleteVerdict = 'notDeletable' | 'duringEdit' | 'askSubmitted' | 'deleteLast' | 'askEarlier';

export function editVerdict(state: BridgeRoot, meta: Pick<MessageMeta, 'editable'>): EditVerdict {
  if (!meta.editable) return 'notEditable';
  if (getIsInEditMode(state)) return 'duringEdit';
  if (getWasSubmitted(state)) return 'askSubmitted';
  return 'start';
}

/** Whether the answer's menu offers deletion. */
export function offersDelete(
  state: BridgeRoot,
  answer: AnyMessage,
  meta: Pick<MessageMeta, 'deletable' | 'isInEditArea'>,
  debug: boolean,
): boolean {
  if (!meta.deletable) return false;
  // Inside a task only the answers of an edit can be rolled back one by one.
  if (getIsTaskContext(state)) return debug || meta.isInEditArea;
  return !(answer as Message).undeletable;
}

export function deleteVerdict(
  state: BridgeRoot,
  answer: AnyMessage,
  meta: Pick<MessageMeta, 'deletable' | 'isInEditArea'>,
): DeleteVerdict {
  if (!meta.deletable) return 'notDeletable';
  const loadingEdit = !getIsTaskContext(state) && legacyChatSelectors.getEditMessagesLoading(state);
  if ((getIsInEditMode(state) && !meta.isInEditArea) || loadingEdit) return 'duringEdit';
  if (getWasSubmitted(state)) return 'askSubmitted';
  return getLastMessageFromUser(state)?.id === answer.id ? 'deleteLast' : 'askEarlier';
}
