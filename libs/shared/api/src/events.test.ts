import { describe, expect, it } from 'vitest';
import { events } from '@quorvanta/util';
import { emitMessages, emptyMessageQueue, onMessages } from './events';

describe('library events', () => {
  it("deliver message batches, including the empty one, only to the library's own subscribers", async () => {
    const received: unknown[] = [];
    const onBus: unknown[] = [];
    const off = onMessages(({ messages }) => void received.push(messages));
    const offBus = events.on('messages' as never, (event: unknown) => void onBus.push(event));
    try {
      await emitMessages([{ id: 'm1' }]);
      await emptyMessageQueue();
    } finally {
      off();
      offBus();
    }
    await emitMessages([{ id: 'after' }]);
    expect(received).toEqual([[{ id: 'm1' }], []]);
    expect(onBus).toEqual([]);
  });
});
