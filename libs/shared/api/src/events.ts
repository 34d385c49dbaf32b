// The library's own events: message batches for the chat engine's display queue, and new tokens.
import { apiEvents } from '@quorvanta/util';

export function onMessages(handler: (event: { messages: readonly unknown[] }) => unknown): () => void {
  return apiEvents.on('messages', handler);
}

export function emitMessages(messages: readonly unknown[]): Promise<unknown[]> {
  return apiEvents.emit('messages', { messages });
}

export function emptyMessageQueue(): Promise<unknown[]> {
  return emitMessages([]);
}
