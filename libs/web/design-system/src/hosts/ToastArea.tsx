// Toasts stay for their duration, then close; closed toasts are removed a second later.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useEventEffect, useTranslation } from '@quorvanta/util';
import type { ToastEvent } from '@quorvanta/web-util';

export const TOAST_REMOVE_DELAY_MS = 1000;

interface ShownToast extends ToastEvent {
  key: number;
  closing: boolean;
}

export function ToastArea() {
  const t = useTranslation();
  const [toasts, setToasts] = useState<ShownToast[]>([]);
  const counter = useRef(0);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());
  useEffect(() => {
    const pending = timers.current;
    return () => pending.forEach(clearTimeout);
  }, []);

  const later = useCallback((ms: number, run: () => void) => {
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      run();
    }, ms);
    timers.current.add(timer);
  }, []);

  const close = useCallback(
    (key: number) => {
      setToasts((shown) => shown.map((toast) => (toast.key === key ? { ...toast, closing: true } : toast)));
      later(TOAST_REMOVE_DELAY_MS, () => setToasts((shown) => shown.filter((toast) => toast.key !== key)));
    },
    [later],
  );

  useEventEffect('toast.open', (event) => {
    const toast = event as ToastEvent;
    const key = ++counter.current;
    setToasts((shown) => [...shown, { ...toast, key, closing: false }]);
    later(toast.duration, () => close(key));
  });

  return (
    <section className="qv-toast-area" aria-label={t.DesignSystem.notifications()} aria-live="polite">
      {toasts.map((toast) => (
        <div
          key={toast.key}
          className={`qv-toast qv-toast--${toast.variant}`}
          data-closing={toast.closing || undefined}
          role={toast.variant === 'danger' ? 'alert' : 'status'}
        >
          <span className="qv-toast__title">{toast.title}</span>
          <button
            type="button"
            className="qv-icon-button"
            aria-label={t.DesignSystem.close()}
            onClick={() => close(toast.key)}
          >
            ×
          </button>
        </div>
      ))}
    </section>
  );
}
