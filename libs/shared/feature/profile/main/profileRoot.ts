import type { AsyncAction } from '@quorvanta/util';
import type { UiRoot } from '@quorvanta/feature/ui';
import type { YearsRoot } from '@quorvanta/feature/years';
import type { UserState } from '../state/userState';

/** The part of the root state this feature reads (the years slice, for loading years after sign-in). */
export interface ProfileRoot extends UiRoot, Omit<YearsRoot, 'user'> {
  user: UserState;
}

export type ProfileAsyncAction<R = void> = AsyncAction<R, ProfileRoot>;
