import { useEffect, useId, useRef, type ReactNode } from 'react';
import { useTranslation } from '@quorvanta/util';
import { useDialog } from '../hosts/DialogHost';
import { trapTab } from '../focusTrap';

export interface ContentDialogProps {
  title?: ReactNode;
  titleStyle?: 'plain' | 'brand' | 'warning' | 'error';
  children: ReactNode;
  onClose?: () => void;
  /** Clicks outside and Escape do not close it. */
  preventAccidentalClose?: boolean;
  /** Moves the focus into the dialog when it opens. */
  autoFocus?: boolean;
  /** The dialog animates out (the dialog host sets this for dialogs it shows). */
  closing?: boolean;
  /** Accessible name when there is no title. */
  label?: string;
  /** Room for a document (a PDF) instead of text. */
  wide?: boolean;
}

export function ContentDialog({
  title,
  titleStyle = 'plain',
  children,
  preventAccidentalClose,
  autoFocus,
  label,
  wide,
  ...props
}: ContentDialogProps) {
  const t = useTranslation();
  // Shown by `showDialog`: the dialog host knows whether it is closing and how to close it.
  const dialog = useDialog();
  const onClose = props.onClose ?? dialog?.close;
  const closing = props.closing ?? dialog?.closing;
  const titleId = useId();
  const panel = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!autoFocus) return;
    const before = document.activeElement;
    panel.current?.focus();
    return () => {
      if (before instanceof HTMLElement && before.isConnected) before.focus();
    };
  }, [autoFocus]);
  const canClose = Boolean(onClose) && !preventAccidentalClose;
  return (
    <div
      className="qv-backdrop"
      data-closing={closing || undefined}
      onMouseDown={(event) => {
        if (canClose && event.target === event.currentTarget) onClose?.();
      }}
      onKeyDown={(event) => {
        if (event.key === 'Escape' && canClose) {
          event.stopPropagation();
          onClose?.();
        }
      }}
    >
      <div
        ref={panel}
        className={wide ? 'qv-dialog qv-dialog--wide' : 'qv-dialog'}
        role="dialog"
        onKeyDown={trapTab}
        aria-modal="true"
        aria-labelledby={title ? titleId : undefined}
        aria-label={title ? undefined : label}
        tabIndex={-1}
      >
        {title || onClose ? (
          <div className={`qv-dialog__title${titleStyle === 'plain' ? '' : ` qv-dialog__title--${titleStyle}`}`}>
            <h2 id={titleId}>{title}</h2>
            {onClose ? (
              <button type="button" className="qv-icon-button" aria-label={t.DesignSystem.close()} onClick={onClose}>
                ×
              </button>
            ) : null}
          </div>
        ) : null}
        <div className="qv-dialog__content">{children}</div>
      </div>
    </div>
  );
}
