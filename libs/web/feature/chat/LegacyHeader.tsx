// The header of a legacy year's chat: the refund, counting up to its amount, with the tax year under it
// (the calculation behind it a press away), and the way back on narrow screens.
import { useEffect, useState } from 'react';
import { Button } from '@quorvanta/design-system';
import { bridgeSelectors, useActiveYearNumber, useRefund } from '@quorvanta/feature/legacy-modern-bridge';
import { logout, useIsAuthenticated } from '@quorvanta/feature/profile';
import { useDebug, useEnv } from '@quorvanta/feature/ui';
import { euro, getLoggingProvider, useSelector, useTranslation } from '@quorvanta/util';
import { useOpenCalculation } from '@quorvanta/web-feature/calculation';
import { useRouter } from '@quorvanta/web-hooks';

const COUNT_MS = 1000;

/** Counts from 0 to `target` over a second, then follows it. */
function useCountUp(target: number): number {
  const [shown, setShown] = useState(0);
  useEffect(() => {
    const start = performance.now();
    let frame = 0;
    const step = (now: number) => {
      const share = Math.min(1, (now - start) / COUNT_MS);
      setShown(Math.round(target * share * 100) / 100);
      if (share < 1) frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [target]);
  return shown;
}

/** " [develop]" outside production or in debug mode, so a test build is never taken for the real one. */
function useEnvSuffix(): string {
  const env = useEnv();
  const debug = useDebug();
  return env !== 'prod' || debug ? ` [${env}]` : '';
}

function RefundTitle({ refund }: { refund: number }) {
  const t = useTranslation().ChatHeader;
  const year = useActiveYearNumber();
  const shown = useCountUp(refund);
  const suffix = useEnvSuffix();
  const tone = refund > 0 ? 'positive' : refund < 0 ? 'negative' : 'neutral';
  return (
    <>
      <span className="qv-legacy-title__line">
        <span className={`qv-legacy-title__amount qv-legacy-title__amount--${tone}`} aria-live="polite">
          {euro(shown)}
        </span>
        {suffix}
      </span>
      <span className="qv-legacy-title__sub">
        {refund < 0 ? t.backPay() : t.refund()}
        {year !== undefined ? ` ${year}` : ''}
      </span>
    </>
  );
}

export function LegacyTitle({ fallback }: { fallback: string }) {
  const t = useTranslation();
  const authenticated = useIsAuthenticated();
  const refund = useRefund();
  const yearId = useSelector(bridgeSelectors.getActiveYearId);
  const openCalculation = useOpenCalculation();
  const suffix = useEnvSuffix();
  if (!authenticated) return <>{`${t.WebSeo.product()}${suffix}`}</>;
  if (refund === undefined) return <>{`${fallback}${suffix}`}</>;
  if (!openCalculation || !yearId)
    return (
      <span className="qv-legacy-title">
        <RefundTitle refund={refund} />
      </span>
    );
  return (
    <button
      type="button"
      className="qv-legacy-title qv-legacy-title--button"
      title={t.ChatHeader.openCalculation()}
      onClick={() => openCalculation(yearId)}
    >
      <RefundTitle refund={refund} />
    </button>
  );
}

/** Back to the start on narrow screens; a guest is signed out first, so the start shows the welcome. */
export function LegacyBack() {
  const t = useTranslation().ChatHeader;
  const router = useRouter();
  const authenticated = useIsAuthenticated();
  const back = async () => {
    if (!authenticated)
      await logout().catch((error: unknown) => getLoggingProvider().logException(error, { type: 'warning' }));
    router.push('/');
  };
  return (
    <Button
      priority="tertiary"
      size="small"
      className="qv-legacy-back"
      onClick={() => void back()}
      aria-label={t.back()}
    >
      ←
    </Button>
  );
}
