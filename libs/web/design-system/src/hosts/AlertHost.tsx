// Shows the alert asked for by "alert.open"; one at a time, a new one replaces the shown one.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useEventEffect } from '@quorvanta/util';
import type { AlertProps } from '@quorvanta/web-util';
import { AlertView } from '../components/Alert';

interface Shown {
  alert: AlertProps;
  id: number;
}

export function AlertHost() {
  const [shown, setShown] = useState<Shown | null>(null);
  const current = useRef<Shown | null>(null);
  const counter = useRef(0);

  const close = useCallback((id: number, before?: () => void) => {
    const alert = current.current;
    if (!alert || alert.id !== id) return;
    current.current = null;
    setShown(null);
    before?.();
    alert.alert.onClose?.();
  }, []);

  useEventEffect('alert.open', (event) => {
    const next = { alert: event as AlertProps, id: ++counter.current };
    current.current = next;
    setShown(next);
  });
  useEventEffect('alert.close', () => {
    if (current.current) close(current.current.id);
  });

  const autoClose = shown?.alert.autoCloseAfterSeconds;
  useEffect(() => {
    if (!shown || !autoClose) return;
    // Bound to this alert: if another replaced it, closing it does nothing.
    const timer = setTimeout(() => close(shown.id), autoClose * 1000);
    return () => clearTimeout(timer);
  }, [shown, autoClose, close]);

  const onSubmit = useCallback(() => shown && close(shown.id, shown.alert.onSubmit), [shown, close]);
  const onCancel = useCallback(() => shown && close(shown.id, shown.alert.onCancel), [shown, close]);
  if (!shown) return null;
  return <AlertView key={shown.id} alert={shown.alert} onSubmit={onSubmit} onCancel={onCancel} />;
}
