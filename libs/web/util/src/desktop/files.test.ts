import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setShellConnector } from './shellBridge';
import { bytesToBase64, droppedFile, dropTypeOf, fileNameOf } from './files';
import { createFakeShell, type FakeShell } from './testShell';

vi.mock('./buildTarget', () => ({ isDesktopBuild: () => true }));
const { downloadFile, downloadPDF } = await import('./download');

describe('dropped files', () => {
  it.each([
    ['/tmp/a.pdf', 'application/pdf'],
    ['/tmp/a.PDF', 'application/octet-stream'],
    ['C:\\scans\\b.jpeg', 'image/jpeg'],
    ['/tmp/c.jpg', 'image/jpeg'],
    ['/tmp/d.tiff', 'image/tiff'],
    ['/tmp/e.bmp', 'image/bmp'],
    ['/tmp/f.gif', 'image/gif'],
    ['/tmp/g.png', 'image/png'],
    ['/tmp/h.docx', 'application/octet-stream'],
    ['/tmp/no-extension', 'application/octet-stream'],
    ['/tmp.dir/no-extension', 'application/octet-stream'],
  ])('%s has type %s', (path, type) => expect(dropTypeOf(path)).toBe(type));

  it.each([
    ['/home/u/Lohnsteuer 2025.pdf', 'Lohnsteuer 2025.pdf'],
    ['C:\\Users\\u\\beleg.png', 'beleg.png'],
    ['/home/u/dir/', 'file'],
  ])('names %s as %s', (path, name) => expect(fileNameOf(path)).toBe(name));

  describe('through the shell', () => {
    let shell: FakeShell;
    beforeEach(() => {
      shell = createFakeShell();
      setShellConnector(() => Promise.resolve(shell.object));
    });
    afterEach(() => setShellConnector(undefined));

    it('reads a dropped file into a File with its name, type and bytes', async () => {
      shell.answers.readBinaryFile = () => ({ ok: true, value: bytesToBase64(new Uint8Array([37, 80, 68, 70])) });
      const file = await droppedFile('/tmp/scan.pdf');
      expect([file.name, file.type]).toEqual(['scan.pdf', 'application/pdf']);
      expect(new Uint8Array(await file.arrayBuffer())).toEqual(new Uint8Array([37, 80, 68, 70]));
    });

    it('turns an unreadable file into the empty "unsupported" file', async () => {
      shell.answers.readBinaryFile = () => ({ ok: false, error: 'reading /x is not allowed' });
      const file = await droppedFile('/x.pdf');
      expect([file.name, file.type, file.size]).toEqual(['file', 'unsupported', 0]);
    });

    it('writes the decoded bytes of a PDF to the path the save dialog returned', async () => {
      shell.answers.saveDialog = () => ({ ok: true, value: '/home/u/Bescheid.pdf' });
      await downloadPDF(btoa('%PDF-1.7'), 'Bescheid.pdf');
      expect(shell.calls).toEqual([
        { operation: 'saveDialog', args: ['Bescheid.pdf'] },
        { operation: 'writeBinaryFile', args: ['/home/u/Bescheid.pdf', btoa('%PDF-1.7')] },
      ]);
    });

    it('writes nothing when the save dialog is cancelled, and raises a failed write', async () => {
      shell.answers.saveDialog = () => ({ ok: true, value: null });
      await downloadFile('data:text/plain;base64,YQ==', 'a.txt');
      expect(shell.calls.map((c) => c.operation)).toEqual(['saveDialog']);

      shell.answers.saveDialog = () => ({ ok: true, value: '/ro/a.txt' });
      shell.answers.writeBinaryFile = () => ({ ok: false, error: 'cannot write /ro/a.txt' });
      await expect(downloadFile('data:text/plain;base64,YQ==', 'a.txt')).rejects.toThrow('cannot write /ro/a.txt');
    });
  });
});
