// @vitest-environment jsdom
import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setShellConnector } from './shellBridge';
import { bytesToBase64 } from './files';
import { createFakeShell, type FakeShell } from './testShell';

vi.mock('./buildTarget', () => ({ isDesktopBuild: () => true }));
const { useFileDropHandler } = await import('./useFileDropHandler');

function DropCard({ onDrop, dragState }: { onDrop: (file: File) => void; dragState: string }) {
  const ref = useFileDropHandler<HTMLDivElement>(onDrop);
  return <div ref={ref} data-drag-state={dragState} />;
}

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

describe('useFileDropHandler', () => {
  let shell: FakeShell;
  beforeEach(() => {
    shell = createFakeShell();
    shell.answers.readBinaryFile = (path) => ({
      ok: true,
      value: bytesToBase64(new TextEncoder().encode(String(path))),
    });
    setShellConnector(() => Promise.resolve(shell.object));
  });
  afterEach(() => setShellConnector(undefined));

  it('delivers only the first dropped file while the card is in its dragging state', async () => {
    const onDrop = vi.fn();
    const { rerender, unmount } = render(<DropCard onDrop={onDrop} dragState="dragging" />);
    await settle();

    shell.emit('file-drop', ['/home/u/scan.pdf', '/home/u/second.png']);
    await settle();
    expect(onDrop).toHaveBeenCalledOnce();
    const file = onDrop.mock.calls[0]![0] as File;
    expect([file.name, file.type, await file.text()]).toEqual(['scan.pdf', 'application/pdf', '/home/u/scan.pdf']);
    expect(shell.calls.filter((c) => c.operation === 'readBinaryFile')).toHaveLength(1);

    shell.emit('file-drop', []);
    rerender(<DropCard onDrop={onDrop} dragState="idle" />);
    shell.emit('file-drop', ['/home/u/ignored.pdf']);
    await settle();
    expect(onDrop).toHaveBeenCalledOnce();

    unmount();
    shell.emit('file-drop', ['/home/u/after-unmount.pdf']);
    await settle();
    expect(onDrop).toHaveBeenCalledOnce();
  });
});
