import { useTranslation } from '@quorvanta/util';

/** The brand mark: a rounded "Q" and the word mark. */
export function Logo({ height = 40 }: { height?: number }) {
  const t = useTranslation();
  return (
    <svg height={height} viewBox="0 0 214 48" role="img" aria-label={t.DesignSystem.logo()}>
      <circle cx="24" cy="24" r="18" fill="none" stroke="currentColor" strokeWidth="7" />
      <path d="M31 31 L42 42" stroke="currentColor" strokeWidth="7" strokeLinecap="round" />
      <text x="54" y="33" fontSize="26" fontWeight="700" fill="currentColor" fontFamily="system-ui, sans-serif">
        quorvanta
      </text>
    </svg>
  );
}
