// Messages from the back end are checked before they enter the store: one that does not fit the
// records (no id, an unknown request type, content that is not a record) is dropped with a warning, so
// a faulty answer costs that message and never the chat.
import type { Message, MessageOfTask, RequestType } from '@quorvanta/api';
import { getLoggingProvider } from '@quorvanta/util';

const REQUEST_TYPES: ReadonlySet<RequestType> = new Set<RequestType>([
  'text',
  'number',
  'date',
  'timespan',
  'address',
  'autocomplete',
  'multipleChoice',
  'multiSelect',
  'yesNo',
  'form',
  'document',
  'chat',
  'batch',
  'action',
]);

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const isOptionalText = (value: unknown) => value === undefined || value === null || typeof value === 'string';
const isShownValue = (value: unknown) => isOptionalText(value) || typeof value === 'number';

/** Why the pre-filled data of a data reaction cannot be drawn, or undefined when it can. */
function vastDataProblem(data: unknown): string | undefined {
  if (!isRecord(data)) return 'pre-filled data is not a record';
  if (![data.overline, data.headline, data.subline].every(isOptionalText))
    return 'pre-filled data has a heading that is not a text';
  if (!Array.isArray(data.rows)) return 'pre-filled data rows are not a list';
  const rowFits = (row: unknown) =>
    isRecord(row) && [row.prefix, row.label, row.shortLabel, row.value].every(isShownValue);
  return data.rows.every(rowFits) ? undefined : 'pre-filled data has a row that is not a row of texts';
}

/** Why a batch or data reaction (question or answer) cannot be drawn, or undefined when it can. */
function reactionProblem(content: Record<string, unknown> | undefined, request: Record<string, unknown> | undefined) {
  if (content?.reaction !== undefined && content.reaction !== 'accepted' && content.reaction !== 'denied')
    return `unknown reaction ${String(content.reaction)}`;
  if (!isOptionalText(content?.reactionPrompt)) return 'reaction prompt is not a text';
  if (!isOptionalText(content?.vastDocumentType)) return 'document type is not a text';
  const asksReaction = request?.type === 'multipleChoice' && request.multipleChoiceType === 'reaction';
  const options: unknown[] = Array.isArray(request?.options) ? request.options : [];
  if (asksReaction && !options.every((option) => isRecord(option) && typeof option.text === 'string'))
    return 'reaction option without a text';
  if (content?.vastData !== undefined && content.vastData !== null) return vastDataProblem(content.vastData);
  // A data reaction shows the pre-filled data it asks about; without it there is nothing to decide on.
  if (asksReaction || content?.vastDocumentType !== undefined) return 'data reaction without pre-filled data';
  return undefined;
}

/** Why the message cannot be used, or undefined when it fits. */
function problemOf(candidate: unknown, generation: 'legacy' | 'task'): string | undefined {
  if (!isRecord(candidate)) return 'not a record';
  if (typeof candidate.id !== 'string' || candidate.id === '') return 'no id';
  if (generation === 'task' && candidate.role !== 'user' && candidate.role !== 'bot') return 'unknown role';
  const { message, request, response } = candidate;
  if (message !== undefined && message !== null) {
    if (!isRecord(message)) return 'content is not a record';
    if (message.type !== undefined && typeof message.type !== 'string') return 'content type is not a text';
    if (message.text !== undefined && message.text !== null && typeof message.text !== 'string')
      return 'content text is not a text';
  }
  if (request !== undefined && request !== null) {
    if (!isRecord(request)) return 'request is not a record';
    if (!REQUEST_TYPES.has(request.type as RequestType)) return `unknown request type ${String(request.type)}`;
    if (request.options !== undefined && !Array.isArray(request.options)) return 'options are not a list';
    if (request.actions !== undefined && !Array.isArray(request.actions)) return 'actions are not a list';
  }
  if (response !== undefined && response !== null && !isRecord(response)) return 'response is not a record';
  return reactionProblem(isRecord(message) ? message : undefined, isRecord(request) ? request : undefined);
}

function accept<M>(messages: unknown, generation: 'legacy' | 'task'): M[] {
  if (!Array.isArray(messages)) {
    if (messages !== undefined && messages !== null)
      getLoggingProvider().logMessage('Received messages are not a list; none taken', { type: 'warning' });
    return [];
  }
  return messages.filter((candidate) => {
    const problem = problemOf(candidate, generation);
    if (problem === undefined) return true;
    const id = isRecord(candidate) ? candidate.id : undefined;
    getLoggingProvider().logMessage(`Dropped a received message that does not fit: ${problem}`, {
      type: 'warning',
      data: { messageId: typeof id === 'string' ? id : undefined },
    });
    return false;
  }) as M[];
}

/** The usable messages of a task-based answer. */
export const acceptTaskMessages = (messages: unknown): MessageOfTask[] => accept<MessageOfTask>(messages, 'task');

/** The usable messages of a legacy answer. */
export const acceptLegacyMessages = (messages: unknown): Message[] => accept<Message>(messages, 'legacy');
