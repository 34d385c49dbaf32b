// Dropped files, save dialog and writes through the shell. The shell lets the page read only files the
// user dropped on the window and write only paths the save dialog returned in this run.
import { callShell, listenShell } from './shellBridge';

export const FILE_DROP_EVENT = 'file-drop';

const DROP_TYPES: Record<string, string> = {
  pdf: 'application/pdf',
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  png: 'image/png',
  gif: 'image/gif',
  tiff: 'image/tiff',
  bmp: 'image/bmp',
};

/** Content type of a dropped file by its extension, compared as written (".PDF" is not "pdf"). */
export function dropTypeOf(path: string): string {
  const name = fileNameOf(path, '');
  const dot = name.lastIndexOf('.');
  if (dot < 0) return 'application/octet-stream';
  return DROP_TYPES[name.slice(dot + 1)] ?? 'application/octet-stream';
}

/** The text after the last path separator, or `fallback` when there is none. */
export function fileNameOf(path: string, fallback = 'file'): string {
  const name = path.split(/[\\/]/).pop() ?? '';
  return name || fallback;
}

export function base64ToBytes(base64: string): Uint8Array<ArrayBuffer> {
  const binary = atob(base64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

export function bytesToBase64(bytes: Uint8Array): string {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

export async function readBinaryFile(path: string): Promise<Uint8Array<ArrayBuffer>> {
  return base64ToBytes(String(await callShell('readBinaryFile', path)));
}

export async function writeBinaryFile(path: string, bytes: Uint8Array): Promise<void> {
  await callShell('writeBinaryFile', path, bytesToBase64(bytes));
}

/** The chosen path, or undefined when the user cancelled. */
export async function saveDialog(defaultPath: string): Promise<string | undefined> {
  const chosen = await callShell('saveDialog', defaultPath);
  return typeof chosen === 'string' && chosen ? chosen : undefined;
}

/** Listens to the window's file drops; the handler gets the dropped paths. */
export function listenFileDrop(handler: (paths: string[]) => void): () => void {
  return listenShell(FILE_DROP_EVENT, (payload) => {
    if (Array.isArray(payload)) handler(payload.filter((p): p is string => typeof p === 'string'));
  });
}

/** Reads a dropped file into a File; an unreadable one becomes an empty "file" of type "unsupported". */
export async function droppedFile(path: string): Promise<File> {
  try {
    const bytes = await readBinaryFile(path);
    return new File([bytes], fileNameOf(path), { type: dropTypeOf(path) });
  } catch {
    return new File([], 'file', { type: 'unsupported' });
  }
}
