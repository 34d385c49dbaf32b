import type { ButtonHTMLAttributes, ReactNode } from 'react';
import type { ColorRole } from '@quorvanta/design-tokens';
import { useAnimationDuration } from '../animation';
import { Spinner } from './Spinner';

export type ButtonPriority = 'primary' | 'secondary' | 'tertiary' | 'quaternary';

export interface ButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'children'> {
  children: ReactNode;
  priority?: ButtonPriority;
  variant?: Exclude<ColorRole, 'notice' | 'debug'>;
  size?: 'small' | 'medium' | 'large';
  /** For dark (brand) backgrounds. */
  light?: boolean;
  fullWidth?: boolean;
  /** Shows a spinner; the button cannot be pressed meanwhile. */
  loading?: boolean;
  /** Primary buttons fill with a progress animation of this many ms. */
  animationDuration?: number;
}

export function Button({
  children,
  priority = 'primary',
  variant = 'brand',
  size = 'medium',
  light,
  fullWidth,
  loading,
  animationDuration,
  disabled,
  className,
  type = 'button',
  onClick,
  ...rest
}: ButtonProps) {
  const fill = useAnimationDuration(animationDuration ?? 0);
  const classes = [
    'qv-button',
    priority !== 'primary' && `qv-button--${priority}`,
    variant !== 'brand' && `qv-button--${variant}`,
    size !== 'medium' && `qv-button--${size}`,
    light && 'qv-button--light',
    fullWidth && 'qv-button--full',
    className,
  ].filter(Boolean);
  return (
    <button
      {...rest}
      type={type}
      className={classes.join(' ')}
      disabled={disabled || loading}
      aria-busy={loading || undefined}
      onClick={loading ? undefined : onClick}
    >
      {priority === 'primary' && animationDuration ? (
        <span className="qv-button__progress" style={{ animationDuration: `${fill}ms` }} aria-hidden="true" />
      ) : null}
      {loading ? <Spinner small /> : null}
      <span className="qv-button__label">{children}</span>
    </button>
  );
}
