// Alerts: one at a time, shown by the alert host (design system) in answer to these events.
import type { ReactNode } from 'react';
import { events } from '@quorvanta/util';

export interface AlertProps {
  headline?: string;
  description?: string;
  /** The description is Markdown. */
  descriptionIsMarkdown?: boolean;
  submitText?: string;
  cancelText?: string;
  onSubmit?: () => void;
  onCancel?: () => void;
  /** Runs whenever the alert closes: by a button, by Escape or automatically. */
  onClose?: () => void;
  cancelable?: boolean;
  /** Default true. */
  submitable?: boolean;
  danger?: boolean;
  prepend?: ReactNode;
  append?: ReactNode;
  autoCloseAfterSeconds?: number;
}

/** Shows the alert; a new alert replaces the one shown. */
export function showAlert(alert: AlertProps): void {
  void events.emit('alert.open', alert);
}

export function closeAlert(): void {
  void events.emit('alert.close');
}
