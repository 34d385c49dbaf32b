import { describe, expect, it, vi } from 'vitest';
import { createEventFunctions, createEventRegistry, EVENTS_ON_PREFIX } from './eventBus';

interface TestEvents {
  ping: number;
  pong: number;
  quiet: undefined;
  [notice: `${typeof EVENTS_ON_PREFIX}${string}`]: undefined;
}

function freshBus() {
  return createEventFunctions<TestEvents>(createEventRegistry());
}

describe('event bus', () => {
  it('runs a handler registered twice two times, and off removes one registration', async () => {
    const bus = freshBus();
    const handler = vi.fn();
    bus.on('ping', handler);
    bus.on('ping', handler);
    await bus.emit('ping', 1);
    expect(handler).toHaveBeenCalledTimes(2);
    bus.off('ping', handler);
    await bus.emit('ping', 2);
    expect(handler).toHaveBeenCalledTimes(3);
  });

  it('waits for every handler and fails when one fails', async () => {
    const bus = freshBus();
    const order: string[] = [];
    bus.on('ping', async () => {
      await new Promise((resolve) => setTimeout(resolve, 5));
      order.push('slow');
    });
    bus.on('ping', () => void order.push('fast'));
    await bus.emit('ping', 1);
    expect(order).toEqual(['fast', 'slow']);

    bus.on('ping', () => {
      throw new Error('broken handler');
    });
    await expect(bus.emit('ping', 1)).rejects.toThrow('broken handler');
  });

  it('calls the handlers present when the emit started, even if one unsubscribes another', async () => {
    const bus = freshBus();
    const second = vi.fn();
    bus.on('ping', () => bus.off('ping', second));
    bus.on('ping', second);
    await bus.emit('ping', 1);
    expect(second).toHaveBeenCalledTimes(1);
    await bus.emit('ping', 2);
    expect(second).toHaveBeenCalledTimes(1);
  });

  it('subscribes one handler to several names and the returned function removes it from all', async () => {
    const bus = freshBus();
    const handler = vi.fn();
    const unsubscribe = bus.on(['ping', 'pong'], handler);
    await bus.emit('ping', 1);
    await bus.emit('pong', 2);
    unsubscribe();
    await bus.emit('ping', 3);
    expect(handler.mock.calls).toEqual([[1], [2]]);
  });

  it('once removes itself before the handler runs', async () => {
    const bus = freshBus();
    const handler = vi.fn();
    bus.once('ping', handler);
    await Promise.all([bus.emit('ping', 1), bus.emit('ping', 2)]);
    expect(handler.mock.calls).toEqual([[1]]);
  });

  it('announces every registration with an "events.on:" notice, even when nobody waits for it', async () => {
    const bus = freshBus();
    expect(bus.wasEmitted('events.on:ping')).toBe(false);
    const notices = vi.fn();
    bus.on('events.on:ping', notices);
    bus.on('ping', () => undefined);
    expect(bus.wasEmitted('events.on:ping')).toBe(true);
    expect(notices).toHaveBeenCalledTimes(1);
    // Registering something for "pong" announces "pong" only.
    bus.on('pong', () => undefined);
    expect(notices).toHaveBeenCalledTimes(1);
  });

  it('emitFirst calls only the first handler and returns its result', async () => {
    const bus = freshBus();
    const second = vi.fn();
    bus.on('ping', (value) => value * 10);
    bus.on('ping', second);
    await expect(bus.emitFirst('ping', 4)).resolves.toBe(40);
    expect(second).not.toHaveBeenCalled();
  });

  it('emitFirst without handlers and without wait answers null and still marks the name as emitted', async () => {
    const bus = freshBus();
    await expect(bus.emitFirst('ping', 1)).resolves.toBeNull();
    expect(bus.wasEmitted('ping')).toBe(true);
    expect(bus.wasEmitted('pong')).toBe(false);
  });

  it('emitFirst with wait calls the first handler that registers later', async () => {
    const bus = freshBus();
    const answer = bus.emitFirst('ping', 3, { wait: true });
    let settled = false;
    void answer.then(() => (settled = true));
    await new Promise((resolve) => setTimeout(resolve, 5));
    expect(settled).toBe(false);
    bus.on('ping', (value) => value + 1);
    await expect(answer).resolves.toBe(4);
  });

  it('keeps separate registries apart and lets functions over one registry share handlers', async () => {
    const registry = createEventRegistry();
    const first = createEventFunctions<TestEvents>(registry);
    const second = createEventFunctions<TestEvents>(registry);
    const other = freshBus();
    const handler = vi.fn();
    first.on('ping', handler);
    await second.emit('ping', 7);
    await other.emit('ping', 8);
    expect(handler.mock.calls).toEqual([[7]]);
    expect(first.wasEmitted('ping')).toBe(true);
    expect(other.wasEmitted('pong')).toBe(false);
  });
});
