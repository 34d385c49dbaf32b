// The quick check's first result is held back until it stood still for a while, so that the check
// reads as thorough work rather than a flash; later changes show at once.
import { useEffect, useState } from 'react';
import type { PlausibilityCheckWithStatus } from '@quorvanta/feature/submission';

/** 200 ms before the first period starts, then one period of the status line. */
export const FIRST_RESULT_DELAY_MS = 2_700;

export function useDelayedCheck(
  check: PlausibilityCheckWithStatus | undefined,
  delay: boolean,
): PlausibilityCheckWithStatus | undefined {
  const [handedOver, setHandedOver] = useState(!delay);
  useEffect(() => {
    if (handedOver) return;
    // Each change of the check restarts the wait.
    const timer = setTimeout(() => setHandedOver(true), FIRST_RESULT_DELAY_MS);
    return () => clearTimeout(timer);
  }, [check, handedOver]);
  return handedOver ? check : undefined;
}
