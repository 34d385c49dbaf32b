import type { CSSProperties, ReactNode } from 'react';
import { useTranslation } from '@quorvanta/util';

export type InfoBoxVariant = 'brand' | 'info' | 'success' | 'warning' | 'danger';

export interface InfoBoxProps {
  variant?: InfoBoxVariant;
  headline?: ReactNode;
  children?: ReactNode;
  /** Content inside the icon circle (an emoji or icon). */
  icon?: ReactNode;
  append?: ReactNode;
  /** Shows a close button that calls `onCancel`. */
  dismissable?: boolean;
  onCancel?: () => void;
  /** Marks the box as leading somewhere; `onPress` runs on click and Enter. */
  navigatable?: boolean;
  onPress?: () => void;
}

export function InfoBox({
  variant = 'info',
  headline,
  children,
  icon,
  append,
  dismissable,
  onCancel,
  navigatable,
  onPress,
}: InfoBoxProps) {
  const t = useTranslation();
  const style = {
    '--qv-info-bg': `var(--qv-color-${variant}-bg)`,
    '--qv-info-color': `var(--qv-color-${variant}-80)`,
  } as CSSProperties;
  const role = variant === 'danger' || variant === 'warning' ? 'alert' : 'status';
  const body = (
    <span className="qv-info-box__body">
      {headline ? <span className="qv-info-box__headline">{headline}</span> : null}
      {children ? <span>{children}</span> : null}
      {append}
    </span>
  );
  return (
    <div className="qv-info-box" style={style} role={role}>
      {icon ? (
        <span className="qv-info-box__icon" aria-hidden="true">
          {icon}
        </span>
      ) : null}
      {navigatable ? (
        <button type="button" className="qv-info-box__press" onClick={onPress}>
          {body}
          <span aria-hidden="true">›</span>
        </button>
      ) : (
        body
      )}
      {dismissable ? (
        <button type="button" className="qv-icon-button" aria-label={t.DesignSystem.close()} onClick={onCancel}>
          ×
        </button>
      ) : null}
    </div>
  );
}
