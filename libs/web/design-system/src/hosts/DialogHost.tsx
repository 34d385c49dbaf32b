// Dialogs on a stack, keyed from 1 in the order shown. A closed dialog is marked at once and
// removed a second later, so it can animate out.
import { createContext, useCallback, useContext, useEffect, useRef, useState, type ReactElement } from 'react';
import { useEventEffect } from '@quorvanta/util';

export const DIALOG_REMOVE_DELAY_MS = 1000;

interface StackEntry {
  key: string;
  element: ReactElement;
  closing: boolean;
}

export interface DialogContextValue {
  key: string;
  closing: boolean;
  close(): void;
}

const DialogContext = createContext<DialogContextValue | undefined>(undefined);

/** Inside a dialog shown by `showDialog`: its key, whether it is closing, and a function that closes it. */
export const useDialog = (): DialogContextValue | undefined => useContext(DialogContext);

export function DialogHost() {
  const [stack, setStack] = useState<StackEntry[]>([]);
  const counter = useRef(0);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());
  useEffect(() => {
    const pending = timers.current;
    return () => pending.forEach(clearTimeout);
  }, []);

  const closeWhere = useCallback((matches: (entry: StackEntry) => boolean) => {
    setStack((entries) => {
      const closing = entries.filter((entry) => matches(entry) && !entry.closing).map((entry) => entry.key);
      if (!closing.length) return entries;
      const timer = setTimeout(() => {
        timers.current.delete(timer);
        setStack((now) => now.filter((entry) => !closing.includes(entry.key)));
      }, DIALOG_REMOVE_DELAY_MS);
      timers.current.add(timer);
      return entries.map((entry) => (closing.includes(entry.key) ? { ...entry, closing: true } : entry));
    });
  }, []);

  useEventEffect('dialog.open', (element) => {
    const key = String(++counter.current);
    setStack((entries) => [...entries, { key, element: element as ReactElement, closing: false }]);
    return key;
  });
  useEventEffect('dialog.close', (key) => closeWhere((entry) => entry.key === key));
  useEventEffect('dialog.closeAll', () => closeWhere(() => true));

  return (
    <>
      {stack.map((entry) => (
        <DialogContext.Provider
          key={entry.key}
          value={{
            key: entry.key,
            closing: entry.closing,
            close: () => closeWhere((other) => other.key === entry.key),
          }}
        >
          <div data-dialog-key={entry.key} data-closing={entry.closing || undefined} inert={entry.closing || undefined}>
            {entry.element}
          </div>
        </DialogContext.Provider>
      ))}
    </>
  );
}
