// The `referral` slice: starts empty; its feature fills in state, action types and reducers.
import type { ReducerMap } from '@quorvanta/util';

// eslint-disable-next-line @typescript-eslint/no-empty-object-type
export interface ReferralState {}

export const referralInitialState: ReferralState = {};

export const referralReducers: ReducerMap<ReferralState, Record<string, unknown>> = {};
