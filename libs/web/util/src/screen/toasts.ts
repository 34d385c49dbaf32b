// Short notices in the toast area. Each variant has its own time on screen.
import { events } from '@quorvanta/util';

export type ToastVariant = 'info' | 'success' | 'warning' | 'danger';

export interface ToastEvent {
  title: string;
  variant: ToastVariant;
  /** Milliseconds on screen. */
  duration: number;
}

export const TOAST_DURATIONS: Readonly<Record<ToastVariant, number>> = {
  info: 3000,
  success: 3000,
  warning: 4000,
  danger: 5000,
};

export function showToast(toast: ToastEvent): void {
  void events.emit('toast.open', toast);
}

const variantToast = (variant: ToastVariant) => (title: string) =>
  showToast({ title, variant, duration: TOAST_DURATIONS[variant] });

export const toast = {
  info: variantToast('info'),
  success: variantToast('success'),
  warning: variantToast('warning'),
  error: variantToast('danger'),
};
