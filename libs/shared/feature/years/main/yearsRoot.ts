import type { AsyncAction } from '@quorvanta/util';
import type { FeatureFlagsState } from '@quorvanta/feature/ui';
import type { YearsState } from '../state/yearsState';

/** The part of the root state this feature reads. */
export interface YearsRoot {
  years: YearsState;
  debug: FeatureFlagsState;
  /** The profile slice; only its user record's `state` is read (see `isSignedIn`). */
  user: unknown;
}

export type YearsAsyncAction<R = void> = AsyncAction<R, YearsRoot>;
