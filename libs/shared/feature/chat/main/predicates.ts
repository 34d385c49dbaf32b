// What a message is, for both generations.
import type { Address, AnyMessage, Message, MessageInfo, MessageOfTask, OnlyMessage } from '@quorvanta/api';

export const isContentMessage = <M extends AnyMessage>(m: M): m is M & { message: OnlyMessage } =>
  m.message !== undefined && m.message !== null;

export const isRequestMessage = (m: AnyMessage): boolean => Boolean(m.request);

export const isResponseMessage = (m: AnyMessage): boolean => Boolean(m.response);

/** Shown exactly when its content has a non-empty type; other messages stay stored but hidden. */
export const isVisibleMessage = (m: AnyMessage): boolean => Boolean(m.message?.type);

const isTaskMessage = (m: AnyMessage): m is MessageOfTask => 'role' in m && m.role !== undefined;

/** Legacy messages name their sender; anything not sent by the signed-in user, also an empty `from`, is the bot's. */
export function isUserMessage(m: AnyMessage, userId?: string): boolean {
  if (isTaskMessage(m)) return m.role === 'user';
  return Boolean(userId) && (m as Message).from === userId;
}

export const isReactionsAnswer = (m: AnyMessage): boolean =>
  isResponseMessage(m) && Boolean(m.message?.vastDocumentType);

export const isBatchRequest = (m: AnyMessage): boolean => m.request?.type === 'batch';

/** False for the reaction and batch questions (and batch answers), which have widgets of their own. */
export function noReactionFilter(m: AnyMessage): boolean {
  if (m.request?.type === 'multipleChoice' && m.request.multipleChoiceType === 'reaction') return false;
  if (isBatchRequest(m)) return false;
  return !(isResponseMessage(m) && m.message?.type === 'batch');
}

/** "Hauptstr. 5a, Haus 2, 10115 Berlin" */
export function addressLine(a: Address): string {
  let line = a.street ?? '';
  if (a.number) line += ` ${a.number}`;
  if (a.numberAddition) line += a.numberAddition;
  if (a.supplement) line += ` ${a.supplement}`;
  return `${line}, ${a.zip ?? ''} ${a.city ?? ''}`;
}

/** The address line followed by the long country name, as offered among suggestions. */
export function addressSuggestionText(a: Address): string {
  return a.countryLong ? `${addressLine(a)}, ${a.countryLong}` : addressLine(a);
}

/** A help answer counts as empty when it has none of its texts. */
export const isEmptyInfo = (info: MessageInfo | undefined | null): boolean =>
  !info || (!info.heading && !info.text && !info.url);

/** How long after it was added a message still counts as new (and animates in). */
export const NEWLY_ADDED_MS = 1000;

/** True for a message that just arrived; a message loaded from history never is. */
export function isNewlyAdded(m: AnyMessage, now = Date.now()): boolean {
  const added = m.clientMetadata && 'added' in m.clientMetadata ? m.clientMetadata.added : undefined;
  return added !== undefined && now - added < NEWLY_ADDED_MS;
}
