// One set of values for the screens, whatever the generation of the year on screen: with a task
// context (a year id in the latest task context) the task-based value, else the legacy chat's.
import {
  addressSuggestionText,
  botYear,
  type Address,
  type AnyMessage,
  type BotRequest,
  type BotStatus,
  type ChatRenderItem,
} from '@quorvanta/feature/chat';
import { yearsSelectors as years, hasClientEdit, type YearsRoot } from '@quorvanta/feature/years';
import { legacyChatSelectors as legacy, type ChatRoot } from '@quorvanta/sdk';

export type BridgeRoot = YearsRoot & ChatRoot;

/** Days the tax office takes before it starts working on a received return. */
export const DAYS_WAITING_FOR_TAXOFFICE = 5;
const DAY_MS = 24 * 60 * 60 * 1000;

/** The task context when it names a year, else undefined (the legacy chat applies). */
const taskContext = (state: BridgeRoot) => {
  const context = years.getLatestTaskContext(state);
  return context.yearId ? { yearId: context.yearId, taskId: context.taskId } : undefined;
};

export const getIsTaskContext = (state: BridgeRoot): boolean => taskContext(state) !== undefined;

const botStatus = (state: BridgeRoot): BotStatus => legacy.getActiveBot(state).botStatus;

/** While a delivered return is edited again, its previous delivery answers. */
const deliveredStatus = (state: BridgeRoot): BotStatus => {
  const status = botStatus(state);
  return (status.deliveryState ?? 'start') === 'start' && status.lastDelivered ? status.lastDelivered : status;
};

const DELIVERED_STATES = new Set(['faxSending', 'faxError', 'finished']);

export const getActiveYearId = (state: BridgeRoot): string | undefined =>
  taskContext(state)?.yearId ?? years.getActiveYearId(state);

export const getActiveYearNumber = (state: BridgeRoot): number | undefined => {
  const context = taskContext(state);
  return context ? years.getYear(state, context.yearId)?.year : botYear(legacy.getActiveBot(state));
};

export const getClientEditingActive = (state: BridgeRoot): boolean => {
  const context = taskContext(state);
  if (!context) return Boolean(state.chat.editing);
  return hasClientEdit(state.years.yearIndex[context.yearId]?.taskIndex[context.taskId ?? '']);
};

export const getCorrectedRefund = (state: BridgeRoot): number | undefined => {
  const context = taskContext(state);
  if (context) return years.getCorrectedRefund(state, context.yearId);
  const status = botStatus(state);
  if (status.lastDelivered) return status.lastDelivered.assessmentRefund ?? status.lastDelivered.refund;
  return status.assessmentRefund ?? legacy.getChatRefund(state);
};

export const getCurrentMessages = (state: BridgeRoot): AnyMessage[] => {
  const context = taskContext(state);
  return context
    ? years.getVisibleTaskMessages(state, context.yearId, context.taskId)
    : legacy.getCurrentMessages(state);
};

export const getElster2SubmissionDate = (state: BridgeRoot): string | undefined => {
  const context = taskContext(state);
  return context ? years.getSubmissionDate(state, context.yearId) : deliveredStatus(state).authenticatedSendDate;
};

export const getHasMessages = (state: BridgeRoot): boolean => {
  const context = taskContext(state);
  return context
    ? years.getTaskMessages(state, context.yearId, context.taskId).length > 0
    : legacy.getHasMessages(state);
};

export const getHasRefundDiscrepancy = (state: BridgeRoot): boolean => {
  const context = taskContext(state);
  return context ? years.getHasRefundDiscrepancy(state, context.yearId) : botStatus(state).showRefundDiscrepancy;
};

export const getIsChatComplete = (state: BridgeRoot): boolean => {
  const context = taskContext(state);
  return context
    ? years.getTaskMessages(state, context.yearId, context.taskId).length > 0
    : legacy.getIsChatComplete(state);
};

export const getIsInEditMode = (state: BridgeRoot): boolean => {
  const context = taskContext(state);
  if (!context) return legacy.getIsInEditMode(state);
  const entry = state.years.yearIndex[context.yearId]?.taskIndex[context.taskId ?? ''];
  return Boolean(entry?.editing) || Boolean(entry?.task?.inEditMode);
};

export const getLanguages = (state: BridgeRoot): string[] | undefined => {
  const context = taskContext(state);
  return context ? years.getTaskLanguages(state, context.yearId, context.taskId) : legacy.getActiveBot(state).languages;
};

export const getLastMessage = (state: BridgeRoot): AnyMessage | undefined => {
  const context = taskContext(state);
  return context ? years.getTaskLastMessage(state, context.yearId, context.taskId) : legacy.getLastMessage(state);
};

export const getLastMessageFromBot = (state: BridgeRoot): AnyMessage | undefined => {
  const context = taskContext(state);
  return context
    ? years.getTaskLastMessageFromBot(state, context.yearId, context.taskId)
    : legacy.getLastMessageFromBot(state);
};

export const getLastMessageFromUser = (state: BridgeRoot): AnyMessage | undefined => {
  const context = taskContext(state);
  return context
    ? years.getTaskLastMessageFromUser(state, context.yearId, context.taskId)
    : legacy.getLastMessageFromUser(state);
};

export const getMessageIndex = (state: BridgeRoot): Record<string, AnyMessage> | undefined => {
  const context = taskContext(state);
  return context ? years.getTaskMessageIndex(state, context.yearId, context.taskId) : legacy.getMessageIndex(state);
};

/** The render items of the chat on screen. */
export const getMessagesForList = (state: BridgeRoot): readonly ChatRenderItem[] => {
  const context = taskContext(state);
  return context
    ? years.getTaskMessagesForList(state, context.yearId, context.taskId)
    : legacy.getMessagesForList(state);
};

export const getPaymentStatus = (state: BridgeRoot): string | undefined => {
  const context = taskContext(state);
  return context ? years.getPaymentStatus(state, context.yearId) : botStatus(state).paymentStatus;
};

export const getRefund = (state: BridgeRoot): number | undefined => {
  const context = taskContext(state);
  return context ? years.getRefund(state, context.yearId) : legacy.getChatRefund(state);
};

export const getRefundOfLastDelivered = (state: BridgeRoot): number | undefined => {
  const context = taskContext(state);
  if (context) return years.getRefundOfLastDelivered(state, context.yearId);
  const last = botStatus(state).lastDelivered;
  return last ? last.refund : legacy.getChatRefund(state);
};

export const getRequest = (state: BridgeRoot) => {
  const context = taskContext(state);
  return context ? years.getTaskRequest(state, context.yearId, context.taskId) : legacy.getRequest(state);
};

export const getSendError = (state: BridgeRoot) => {
  const context = taskContext(state);
  return context ? years.getTaskSendError(state, context.yearId, context.taskId) : legacy.getSendError(state);
};

export const getSendPending = (state: BridgeRoot): boolean => {
  const context = taskContext(state);
  return context ? years.getTaskSendPending(state, context.yearId, context.taskId) : legacy.getSendPending(state);
};

export interface SubmissionDates {
  receivedDate?: string;
  declarationDate?: string;
  startedWorkingDate?: string;
  endedWorkingDate?: string;
  assessmentDate?: string;
}

/** The received date plus the tax office's waiting time, once that moment has passed. */
function startedWorking(received: string | undefined, now: number): string | undefined {
  if (!received) return undefined;
  const started = new Date(received).getTime() + DAYS_WAITING_FOR_TAXOFFICE * DAY_MS;
  return Number.isFinite(started) && started <= now ? new Date(started).toISOString() : undefined;
}

export function getSubmissionDates(state: BridgeRoot, now: number = Date.now()): SubmissionDates {
  const context = taskContext(state);
  if (context) {
    const submitted = years.getSubmissionDate(state, context.yearId);
    const assessed = years.getAssessmentDate(state, context.yearId);
    return {
      receivedDate: submitted,
      declarationDate: submitted,
      startedWorkingDate: startedWorking(submitted, now),
      endedWorkingDate: assessed,
      assessmentDate: assessed,
    };
  }
  const status = deliveredStatus(state);
  const received = status.authenticatedSendDate ?? status.faxSendDate ?? status.postalSendDate;
  return {
    receivedDate: received,
    declarationDate: status.submitDate,
    startedWorkingDate: startedWorking(received, now),
    endedWorkingDate: status.assessmentDate,
    assessmentDate: status.assessmentDate,
  };
}

export const getSubmitId = (state: BridgeRoot): string | undefined => {
  const context = taskContext(state);
  return context ? years.getSubmitId(state, context.yearId) : botStatus(state).submitId;
};

export const getSubmitIdOfLastDelivered = (state: BridgeRoot): string | undefined => {
  const context = taskContext(state);
  return context ? years.getSubmitIdOfLastDelivered(state, context.yearId) : deliveredStatus(state).submitId;
};

export const getSubmitReady = (state: BridgeRoot): boolean => {
  const context = taskContext(state);
  return context ? years.getReadyForSubmission(state, context.yearId, context.taskId) : legacy.getSubmitReady(state);
};

export const getTaxOfficeDone = (state: BridgeRoot): boolean => {
  const context = taskContext(state);
  return context ? years.getTaxOfficeDone(state, context.yearId) : Boolean(deliveredStatus(state).assessmentDate);
};

export const getTaxOfficeTakingLongTime = (state: BridgeRoot): boolean => {
  const context = taskContext(state);
  return context
    ? years.getTaxOfficeTakingLongTime(state, context.yearId)
    : deliveredStatus(state).showTaxProcessingDurationWarning;
};

export const getVastDocumentsStatus = (state: BridgeRoot): string | undefined => {
  const context = taskContext(state);
  return context ? years.getVastDocumentsStatus(state, context.yearId) : botStatus(state).vastDocumentsStatus;
};

export const getWasDeliveredBefore = (state: BridgeRoot): boolean => {
  const context = taskContext(state);
  if (context) return years.getWasDeliveredBefore(state, context.yearId);
  const status = botStatus(state);
  return Boolean(status.lastDelivered) || DELIVERED_STATES.has(status.deliveryState ?? 'start');
};

export const getWasSubmitted = (state: BridgeRoot): boolean => {
  const context = taskContext(state);
  if (context) return years.getWasSubmitted(state, context.yearId);
  const { status } = botStatus(state);
  return status === 'sent' || status === 'closed';
};

export const getYearDone = (state: BridgeRoot): boolean => {
  const context = taskContext(state);
  return context ? years.getYearDone(state, context.yearId) : deliveredStatus(state).isObjectionPeriodExpired;
};

export const getYearStatus = (state: BridgeRoot): string | undefined => {
  const context = taskContext(state);
  return context ? years.getYearStatus(state, context.yearId) : botStatus(state).status;
};

export const getYearStatusOfLastDelivered = (state: BridgeRoot): string | undefined => {
  const context = taskContext(state);
  if (context) return years.getYearStatusOfLastDelivered(state, context.yearId);
  return botStatus(state).lastDelivered ? 'sent' : botStatus(state).status;
};

export interface InitialMessageValues {
  message?: unknown;
  from?: unknown;
  to?: unknown;
}

const hasSpan = (value: unknown): value is { from?: unknown; to?: unknown } =>
  typeof value === 'object' && value !== null && ('from' in value || 'to' in value);

/** An address suggestion is offered as the address with its one-line text. */
const asInitial = (value: unknown): unknown =>
  typeof value === 'object' && value !== null && 'street' in value
    ? { address: value, valueText: addressSuggestionText(value as Address) }
    : value;

function initialValues(prefill: unknown, suggestion: unknown): InitialMessageValues {
  const span = hasSpan(prefill) ? prefill : hasSpan(suggestion) ? suggestion : undefined;
  if (span) return { from: span.from, to: span.to };
  const message = prefill !== undefined && prefill !== '' ? prefill : suggestion;
  return { message: asInitial(message) };
}

/** The earlier answer to the open question of a task: the newest answer of its node no longer shown. */
function previousTaskAnswer(state: BridgeRoot, yearId: string, taskId: string, request: BotRequest): unknown {
  const entry = state.years.yearIndex[yearId]?.taskIndex[taskId];
  const question = request.messageId ? entry?.messageIndex[request.messageId] : undefined;
  if (!entry || !question?.nodeId) return undefined;
  // During an edit the replaced answer is still listed but no longer shown: it is the one offered.
  const listed = new Set(years.getVisibleTaskMessages(state, yearId, taskId).map((m) => m.id));
  const answers = Object.values(entry.messageIndex)
    .filter((m) => m.role === 'user' && m.response && !listed.has(m.id) && m.nodeId === question.nodeId)
    .sort((a, b) => {
      const late = (m: typeof a) => (m.clientMetadata?.previousMessageId === question.id ? 1 : 0);
      return late(a) - late(b) || a.timestamp.localeCompare(b.timestamp);
    });
  const last = answers.at(-1);
  if (!last) return undefined;
  // A search answer is offered again by its text.
  return request.type === 'autocomplete' ? last.message?.text : last.response?.value;
}

/** The value an input starts with: the earlier answer to the same question, else the first suggestion. */
export function getInitialMessageValues(state: BridgeRoot): InitialMessageValues {
  const request = getRequest(state);
  if (!request) return {};
  const suggestion = request.suggestions?.[0]?.value;
  const context = taskContext(state);
  if (context?.taskId)
    return initialValues(previousTaskAnswer(state, context.yearId, context.taskId, request), suggestion);
  let prefill = state.chat.prefillValue;
  if (prefill === 0) prefill = '0';
  return initialValues(prefill, suggestion === 0 ? '0' : suggestion);
}
