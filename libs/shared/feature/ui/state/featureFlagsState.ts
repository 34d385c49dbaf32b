// The `debug` slice: locally stored feature flags and the animation settings of the developer menu.
import { actionCreatorsFor, type ActionsOf, type ReducerMap } from '@quorvanta/util';

export const FEATURE_FLAG_NAMES = ['debugPills', 'includeVariants', 'aiCompanion', 'plausibilityCheck'] as const;
export type FeatureFlagName = (typeof FEATURE_FLAG_NAMES)[number];
export type FeatureFlags = Record<FeatureFlagName, boolean>;

export interface FeatureFlagsState {
  featureFlags: FeatureFlags;
  /** Every animation duration is multiplied by this. */
  animationFactor: number;
  /** Off: reduced motion everywhere. */
  animationsEnabled: boolean;
}

export const featureFlagsInitialState: FeatureFlagsState = {
  featureFlags: { debugPills: false, includeVariants: false, aiCompanion: false, plausibilityCheck: false },
  animationFactor: 1,
  animationsEnabled: true,
};

export enum FeatureFlagTypes {
  SET_FEATURE_FLAGS = 'QV/SET_FEATURE_FLAGS',
  SET_ANIMATION_FACTOR = 'QV/SET_ANIMATION_FACTOR',
  SET_ANIMATIONS_ENABLED = 'QV/SET_ANIMATIONS_ENABLED',
}

export interface FeatureFlagPayloads {
  /** Known flags are overlaid; unknown names and non-boolean values are dropped. */
  [FeatureFlagTypes.SET_FEATURE_FLAGS]: Record<string, unknown>;
  [FeatureFlagTypes.SET_ANIMATION_FACTOR]: { factor: number };
  [FeatureFlagTypes.SET_ANIMATIONS_ENABLED]: { enabled: boolean };
}

export type FeatureFlagActions = ActionsOf<FeatureFlagPayloads>;

export const featureFlagsReducers: ReducerMap<FeatureFlagsState, FeatureFlagPayloads> = {
  [FeatureFlagTypes.SET_FEATURE_FLAGS]: (draft, flags) => {
    for (const name of FEATURE_FLAG_NAMES) if (typeof flags[name] === 'boolean') draft.featureFlags[name] = flags[name];
  },
  [FeatureFlagTypes.SET_ANIMATION_FACTOR]: (draft, { factor }) => {
    if (Number.isFinite(factor) && factor >= 0) draft.animationFactor = factor;
  },
  [FeatureFlagTypes.SET_ANIMATIONS_ENABLED]: (draft, { enabled }) => {
    draft.animationsEnabled = enabled;
  },
};

export const featureFlagAction = actionCreatorsFor<FeatureFlagPayloads>();
