import type { AsyncAction } from '@quorvanta/util';
import type { ChatRoot } from '@quorvanta/sdk';
import type { UiRoot } from '@quorvanta/feature/ui';
import type { YearsRoot } from '@quorvanta/feature/years';
import type { SubmissionState } from '../state/submissionState';

/** The part of the root state this feature reads. */
export interface SubmissionRoot extends YearsRoot, UiRoot, ChatRoot {
  submission: SubmissionState;
}

export type SubmissionAsyncAction<R = void> = AsyncAction<R, SubmissionRoot>;
