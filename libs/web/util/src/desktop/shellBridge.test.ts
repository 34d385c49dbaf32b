import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { callShell, listenShell, setShellConnector, ShellCallError, ShellUnavailableError } from './shellBridge';
import { onShellLink, resetShellLinksForTest } from './shellLinks';
import { createFakeShell, type FakeShell } from './testShell';

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('shell bridge', () => {
  let shell: FakeShell;
  beforeEach(() => {
    shell = createFakeShell();
    setShellConnector(() => Promise.resolve(shell.object));
  });
  afterEach(() => setShellConnector(undefined));

  it('matches each answer to its own call when calls overlap', async () => {
    shell.answers.loadCredential = () => ({ ok: true, value: 'record' });
    shell.answers.saveDialog = (name) => ({ ok: true, value: `/home/u/${String(name)}` });
    const [a, b] = await Promise.all([callShell('saveDialog', 'a.pdf'), callShell('loadCredential', 'oAuth2')]);
    expect(a).toBe('/home/u/a.pdf');
    expect(b).toBe('record');
  });

  it('rejects with the shell’s error text when it refuses', async () => {
    shell.answers.open = () => ({ ok: false, error: 'opening this link is not allowed: ftp://x' });
    const call = callShell('open', 'ftp://x');
    await expect(call).rejects.toBeInstanceOf(ShellCallError);
    await expect(call).rejects.toThrow('open: opening this link is not allowed: ftp://x');
  });

  it('rejects every call when the page runs outside the shell', async () => {
    setShellConnector(undefined);
    await expect(callShell('checkUpdate')).rejects.toBeInstanceOf(ShellUnavailableError);
  });

  it('subscribes to an event once and fans it out to every listener until each stops', async () => {
    const seen: string[] = [];
    const stopA = listenShell('file-drop', (p) => seen.push(`a:${String(p)}`));
    listenShell('file-drop', (p) => seen.push(`b:${String(p)}`));
    await flush();
    expect(shell.listened).toEqual(['file-drop']);
    shell.emit('file-drop', 'x');
    stopA();
    shell.emit('file-drop', 'y');
    shell.emit('other', 'z');
    expect(seen).toEqual(['a:x', 'b:x', 'b:y']);
  });
});

describe('links from the shell', () => {
  let shell: FakeShell;
  beforeEach(() => {
    resetShellLinksForTest();
    shell = createFakeShell();
    setShellConnector(() => Promise.resolve(shell.object));
  });
  afterEach(() => setShellConnector(undefined));

  it('keeps links that arrive before the page takes them and delivers them in order', async () => {
    const seen: string[] = [];
    const stop = onShellLink(() => undefined);
    await flush();
    stop();
    shell.emit('scheme-request-received', 'com.quorvanta.mac://i/A');
    shell.emit('scheme-request-received', 42); // not a link
    shell.emit('scheme-request-received', '');
    onShellLink((link) => seen.push(link));
    shell.emit('scheme-request-received', 'com.quorvanta.mac://c/B');
    expect(seen).toEqual(['com.quorvanta.mac://i/A', '', 'com.quorvanta.mac://c/B']);
    expect(shell.listened).toEqual(['scheme-request-received']);
  });
});
