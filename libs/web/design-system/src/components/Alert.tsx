import { useEffect, useId, useRef } from 'react';
import { useTranslation } from '@quorvanta/util';
import type { AlertProps } from '@quorvanta/web-util';
import { Button } from './Button';
import { Markdown } from './Markdown';
import { trapTab } from '../focusTrap';

/** Can the alert be cancelled (and closed by Escape)? */
export const isCancelable = (alert: AlertProps): boolean =>
  Boolean(alert.cancelText || alert.cancelable || alert.onCancel);

export interface AlertViewProps {
  alert: AlertProps;
  onSubmit(): void;
  onCancel(): void;
}

export function AlertView({ alert, onSubmit, onCancel }: AlertViewProps) {
  const t = useTranslation();
  const headlineId = useId();
  const descriptionId = useId();
  const first = useRef<HTMLDivElement>(null);
  const cancelable = isCancelable(alert);
  const submitable = alert.submitable ?? true;

  // An alert asks for an answer: the focus moves to its first button, and back where it was afterwards.
  useEffect(() => {
    const before = document.activeElement;
    first.current?.querySelector('button')?.focus();
    return () => {
      if (before instanceof HTMLElement && before.isConnected) before.focus();
    };
  }, [alert]);

  useEffect(() => {
    if (!cancelable) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onCancel();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [cancelable, onCancel]);

  const confirm = submitable ? (
    <Button key="submit" variant={alert.danger ? 'danger' : 'brand'} fullWidth onClick={onSubmit}>
      {alert.submitText ?? t.Alert.alright()}
    </Button>
  ) : null;
  const cancel = cancelable ? (
    <Button key="cancel" priority="secondary" fullWidth onClick={onCancel}>
      {alert.cancelText ?? t.Alert.not()}
    </Button>
  ) : null;

  return (
    <div className="qv-backdrop">
      <div
        className="qv-alert"
        role="alertdialog"
        onKeyDown={trapTab}
        aria-modal="true"
        aria-labelledby={alert.headline ? headlineId : undefined}
        aria-describedby={alert.description ? descriptionId : undefined}
      >
        {alert.prepend}
        {alert.headline ? <h2 id={headlineId}>{alert.headline}</h2> : null}
        {alert.description && alert.descriptionIsMarkdown ? (
          <Markdown id={descriptionId} source={alert.description} />
        ) : alert.description ? (
          <p id={descriptionId}>{alert.description}</p>
        ) : null}
        {alert.append}
        <div className="qv-alert__buttons" ref={first}>
          {alert.danger ? [confirm, cancel] : [cancel, confirm]}
        </div>
      </div>
    </div>
  );
}
