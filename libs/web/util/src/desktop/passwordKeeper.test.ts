import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  createMemoryArea,
  createWebStorage,
  getLoggingProvider,
  setLoggingProvider,
  type LoggingProvider,
  type StorageArea,
} from '@quorvanta/util';
import { setShellConnector } from './shellBridge';
import { createFakeShell, type FakeShell } from './testShell';
import { CredentialStoreError, createDesktopPasswordKeeper } from './passwordKeeper';

const tokens = { username: 'access-1', password: 'refresh-1', type: 'oAuth2' } as const;
const STORE_DOWN = 'no secret service on the session bus';

/** A credential store behind the scripted shell; `down` makes every operation fail like the shell does. */
function scriptCredentialStore(shell: FakeShell) {
  const store = { records: new Map<string, string>(), down: false };
  const failing = () => ({ ok: false, error: STORE_DOWN });
  shell.answers.loadCredential = (key) =>
    store.down ? failing() : { ok: true, value: store.records.get(String(key)) ?? null };
  shell.answers.storeCredential = (key, value) => {
    if (store.down) return failing();
    store.records.set(String(key), String(value));
    return { ok: true };
  };
  shell.answers.deleteCredential = (key) => {
    if (store.down) return failing();
    store.records.delete(String(key));
    return { ok: true };
  };
  return store;
}

describe('desktop password keeper', () => {
  let shell: FakeShell;
  let store: ReturnType<typeof scriptCredentialStore>;
  let webArea: StorageArea;
  let logException: ReturnType<typeof vi.fn<LoggingProvider['logException']>>;
  let previousLogging: LoggingProvider;

  beforeEach(() => {
    shell = createFakeShell();
    store = scriptCredentialStore(shell);
    setShellConnector(() => Promise.resolve(shell.object));
    webArea = createMemoryArea();
    previousLogging = getLoggingProvider();
    logException = vi.fn<LoggingProvider['logException']>();
    setLoggingProvider({ ...previousLogging, logException });
  });
  afterEach(() => {
    setShellConnector(undefined);
    setLoggingProvider(previousLogging);
  });

  const keeper = () => createDesktopPasswordKeeper(createWebStorage(() => webArea));

  it('keeps the tokens in the credential store only, answers false when none are kept, and resets', async () => {
    const passwords = keeper();
    expect(await passwords.getPassword('oAuth2')).toBe(false);

    await passwords.setPassword(tokens);
    expect(JSON.parse(store.records.get('oAuth2') ?? 'null')).toEqual({ username: 'access-1', password: 'refresh-1' });
    expect(webArea.length).toBe(0);
    expect(await keeper().getPassword('oAuth2')).toEqual(tokens);

    expect(await passwords.resetPassword('oAuth2')).toBe(true);
    expect(store.records.size).toBe(0);
    expect(await passwords.getPassword('oAuth2')).toBe(false);
  });

  it.each([
    ['read', (p: ReturnType<typeof keeper>) => p.getPassword('oAuth2')],
    ['keep', (p: ReturnType<typeof keeper>) => p.setPassword(tokens)],
    ['remove', (p: ReturnType<typeof keeper>) => p.resetPassword('oAuth2')],
  ])('fails clearly and writes nothing to web storage when the store cannot %s', async (action, use) => {
    store.down = true;
    const attempt = use(keeper());
    await expect(attempt).rejects.toBeInstanceOf(CredentialStoreError);
    await expect(attempt).rejects.toThrow(
      `the system credential store is not available, cannot ${action} the sign-in tokens`,
    );
    await expect(attempt).rejects.toThrow(STORE_DOWN);
    expect(webArea.length).toBe(0);
    expect(logException).toHaveBeenCalledWith(expect.any(CredentialStoreError), { type: 'error' });
    expect(JSON.stringify(logException.mock.calls)).not.toContain('refresh-1');
  });

  it('moves a record older builds left in web storage into the credential store on first use', async () => {
    webArea.setItem('oAuth2', JSON.stringify({ username: 'old-access', password: 'old-refresh' }));
    webArea.setItem('userId', 'u-1');

    expect(await keeper().getPassword('oAuth2')).toEqual({
      username: 'old-access',
      password: 'old-refresh',
      type: 'oAuth2',
    });
    expect(webArea.getItem('oAuth2')).toBeNull();
    expect(webArea.getItem('userId')).toBe('u-1');
  });

  it('leaves a stale record untouched while the store fails, and moves it once the store works', async () => {
    const stale = JSON.stringify({ username: 'old-access', password: 'old-refresh' });
    webArea.setItem('oAuth2', stale);
    store.down = true;
    const passwords = keeper();

    await expect(passwords.getPassword('oAuth2')).rejects.toThrow(
      'the system credential store is not available, cannot move the sign-in tokens',
    );
    expect(webArea.getItem('oAuth2')).toBe(stale);
    expect(logException).toHaveBeenCalledTimes(1);

    store.down = false;
    expect(await passwords.getPassword('oAuth2')).toMatchObject({ username: 'old-access' });
    expect(webArea.getItem('oAuth2')).toBeNull();
  });

  it('moves the stale record only once, so later sign-ins are not overwritten by it', async () => {
    webArea.setItem('oAuth2', JSON.stringify({ username: 'old-access', password: 'old-refresh' }));
    const passwords = keeper();
    await passwords.setPassword(tokens);
    expect(await passwords.getPassword('oAuth2')).toEqual(tokens);
    expect(shell.calls.filter((c) => c.operation === 'storeCredential')).toHaveLength(2);
  });
});
