import type { AsyncAction } from '@quorvanta/util';
import type { AppState } from '../state/appState';
import type { FeatureFlagsState } from '../state/featureFlagsState';

/** The part of the root state this feature reads. */
export interface UiRoot {
  ui: AppState;
  debug: FeatureFlagsState;
}

export type UiAsyncAction<R = void> = AsyncAction<R, UiRoot>;
