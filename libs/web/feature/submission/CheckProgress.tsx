// The running quick check: a bar sweeping across once per period and a status line naming one step
// of the check per period, without end.
import { useEffect, useState } from 'react';
import { useTranslation } from '@quorvanta/util';

export const CHECK_PERIOD_MS = 2_500;
export const CHECK_START_DELAY_MS = 200;
const LINES = ['loading1', 'loading2', 'loading3', 'loading4', 'loading5', 'loading6'] as const;

export function CheckProgress() {
  const t = useTranslation().PlausibilityCheck;
  const [period, setPeriod] = useState(0);
  useEffect(() => {
    let interval: ReturnType<typeof setInterval> | undefined;
    const start = setTimeout(() => {
      interval = setInterval(() => setPeriod((n) => n + 1), CHECK_PERIOD_MS);
    }, CHECK_START_DELAY_MS);
    return () => {
      clearTimeout(start);
      clearInterval(interval);
    };
  }, []);
  return (
    <div className="qv-check-progress">
      <div className="qv-check-progress__track" aria-hidden="true">
        <span className="qv-check-progress__front" />
        <span className="qv-check-progress__rear" />
      </div>
      <p className="qv-check-progress__line" aria-live="polite">
        {t[LINES[period % LINES.length]]()}
      </p>
    </div>
  );
}
