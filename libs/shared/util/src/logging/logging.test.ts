import { afterEach, describe, expect, it, vi } from 'vitest';
import { consoleLoggingProvider, type LogType } from './logging';

afterEach(() => vi.restoreAllMocks());

describe('console logging provider', () => {
  it.each<[LogType | undefined, 'log' | 'debug' | 'info' | 'warn' | 'error']>([
    [undefined, 'log'],
    ['log', 'log'],
    ['debug', 'debug'],
    ['info', 'info'],
    ['warning', 'warn'],
    ['error', 'error'],
    ['fatal', 'error'],
    ['critical', 'error'],
  ])('writes a message of type %s with console.%s', (type, method) => {
    const spy = vi.spyOn(console, method).mockImplementation(() => undefined);
    consoleLoggingProvider.logMessage('Init: Error initializing Config', { type, data: { status: 500 } });
    expect(spy).toHaveBeenCalledWith('Init: Error initializing Config', { status: 500 });
  });

  it('writes exceptions as info unless told otherwise', () => {
    const info = vi.spyOn(console, 'info').mockImplementation(() => undefined);
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const failure = new Error('boom');
    consoleLoggingProvider.logException(failure);
    consoleLoggingProvider.logException(failure, { type: 'fatal' });
    expect(info).toHaveBeenCalledWith(failure);
    expect(error).toHaveBeenCalledWith(failure);
  });
});
