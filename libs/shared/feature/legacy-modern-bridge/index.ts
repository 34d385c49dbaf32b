// Public surface of the bridge between the generations: combined values and operations for the chat
// on screen, the answer binding of every input, and the client actions spanning both generations.
import { bindAllSelectors, bindAllToState, useSelector } from '@quorvanta/util';
import * as operations from './main/operations';
import * as selectors from './main/selectors';
import type { BridgeRoot } from './main/selectors';

export { useMessageSubmit, type MessageSubmit } from './main/useMessageSubmit';
export { registerChatClientActions } from './main/clientActions';
export { deleteVerdict, editVerdict, offersDelete, type DeleteVerdict, type EditVerdict } from './main/guards';
export {
  DAYS_WAITING_FOR_TAXOFFICE,
  type BridgeRoot,
  type InitialMessageValues,
  type SubmissionDates,
} from './main/selectors';

export const bridgeActions = operations;
export const bridgeSelectors = selectors;

export const {
  sendMessage,
  fetchMessageInfo,
  deleteLastAnswer,
  deleteAnswer,
  editStart,
  editCancel,
  deleteMessages,
  resetYear,
  reloadChat,
} = bindAllToState(operations);

const boundSelectors = {
  getActiveYearId: selectors.getActiveYearId,
  getRequest: selectors.getRequest,
  getRefund: selectors.getRefund,
  getSendPending: selectors.getSendPending,
  getSendError: selectors.getSendError,
  getIsInEditMode: selectors.getIsInEditMode,
};

export const { getActiveYearId, getRequest, getRefund, getSendPending, getSendError, getIsInEditMode } =
  bindAllSelectors<BridgeRoot, typeof boundSelectors>(boundSelectors);

export const useMessagesForList = () => useSelector(selectors.getMessagesForList);
export const useRequest = () => useSelector(selectors.getRequest);
export const useSendPending = () => useSelector(selectors.getSendPending);
export const useSendError = () => useSelector(selectors.getSendError);
export const useRefund = () => useSelector(selectors.getRefund);
export const useIsInEditMode = () => useSelector(selectors.getIsInEditMode);
export const useIsTaskContext = () => useSelector(selectors.getIsTaskContext);
export const useActiveYearNumber = () => useSelector(selectors.getActiveYearNumber);
export const useIsChatComplete = () => useSelector(selectors.getIsChatComplete);
export const useClientEditingActive = () => useSelector(selectors.getClientEditingActive);
