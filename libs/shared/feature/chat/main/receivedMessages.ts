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
  return undefined;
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
