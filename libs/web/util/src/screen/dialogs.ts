// Dialogs stack on top of each other; the dialog host keys them and answers each opening with the key.
import type { ReactElement } from 'react';
import { events } from '@quorvanta/util';

export type DialogKey = string;

/** Opens the element as a dialog and answers a function that closes exactly this dialog. */
export async function showDialog(element: ReactElement): Promise<() => void> {
  const key = (await events.emitFirst('dialog.open', element, { wait: true })) as DialogKey;
  return () => closeDialog(key);
}

export function closeDialog(key: DialogKey): void {
  void events.emit('dialog.close', key);
}

export function closeAllDialogs(): void {
  void events.emit('dialog.closeAll');
}
