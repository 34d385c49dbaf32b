import { useTranslation } from '@quorvanta/util';

export function Spinner({ small, label }: { small?: boolean; label?: string }) {
  const t = useTranslation();
  return (
    <span
      className={`qv-spinner${small ? ' qv-spinner--small' : ''}`}
      role="status"
      aria-label={label ?? t.DesignSystem.loading()}
    />
  );
}

/** Full-window brand background with a white loading indicator. */
export function LoadingScreen() {
  return (
    <div className="qv-brand-screen">
      <Spinner />
    </div>
  );
}
