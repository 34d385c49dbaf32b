// The `submission` slice: the pending submit id of each year's latest preview and the quick check of
// each year. Also the one change the preview makes to a legacy bot (its status's submit id).
import { actionCreatorsFor, type ActionsOf, type ReducerMap } from '@quorvanta/util';
import type { ChatState } from '@quorvanta/sdk';
import type { PlausibilityCheckIssue, PlausibilityCheckWithStatus } from '../types/submission';

export interface SubmissionState {
  /** Year id → submit id of the latest successful preview. */
  pending: Record<string, string>;
  plausibilityCheck: Record<string, PlausibilityCheckWithStatus>;
}

export const submissionInitialState: SubmissionState = { pending: {}, plausibilityCheck: {} };

export enum SubmissionTypes {
  PREVIEW_DECLARATION_REQUESTED = 'QV/PREVIEW_DECLARATION_REQUESTED',
  PREVIEW_DECLARATION_SUCCEEDED = 'QV/PREVIEW_DECLARATION_SUCCEEDED',
  PLAUSIBILITY_CHECK_REQUESTED = 'QV/PLAUSIBILITY_CHECK_REQUESTED',
  PLAUSIBILITY_CHECK_SUCCEEDED = 'QV/PLAUSIBILITY_CHECK_SUCCEEDED',
  PLAUSIBILITY_CHECK_FAILED = 'QV/PLAUSIBILITY_CHECK_FAILED',
  // Dispatched by the later steps of the flow; they change the year and bot records, not this slice.
  PAY = 'QV/PAY',
  MARK_AS_PENDING_SUBMISSION = 'QV/MARK_AS_PENDING_SUBMISSION',
  SUBMIT_DECLARATION_SUCCEEDED = 'QV/SUBMIT_DECLARATION_SUCCEEDED',
}

export interface SubmissionPayloads {
  [SubmissionTypes.PREVIEW_DECLARATION_REQUESTED]: undefined;
  [SubmissionTypes.PREVIEW_DECLARATION_SUCCEEDED]: { yearId: string; submitId: string };
  [SubmissionTypes.PLAUSIBILITY_CHECK_REQUESTED]: { yearId: string };
  [SubmissionTypes.PLAUSIBILITY_CHECK_SUCCEEDED]: {
    yearId: string;
    plausibilityCheck: { hints: PlausibilityCheckIssue[]; tips: PlausibilityCheckIssue[] };
  };
  [SubmissionTypes.PLAUSIBILITY_CHECK_FAILED]: { yearId: string };
  [SubmissionTypes.PAY]: { yearId: string; payLater?: boolean };
  [SubmissionTypes.MARK_AS_PENDING_SUBMISSION]: { yearId: string };
  [SubmissionTypes.SUBMIT_DECLARATION_SUCCEEDED]: { yearId: string; submitId: string; authenticated?: boolean };
}

export type SubmissionActions = ActionsOf<SubmissionPayloads>;

const action = actionCreatorsFor<SubmissionPayloads>();
export const previewDeclarationRequested = action(SubmissionTypes.PREVIEW_DECLARATION_REQUESTED);
export const previewDeclarationSucceeded = action(SubmissionTypes.PREVIEW_DECLARATION_SUCCEEDED);
export const plausibilityCheckRequested = action(SubmissionTypes.PLAUSIBILITY_CHECK_REQUESTED);
export const plausibilityCheckSucceeded = action(SubmissionTypes.PLAUSIBILITY_CHECK_SUCCEEDED);
export const plausibilityCheckFailed = action(SubmissionTypes.PLAUSIBILITY_CHECK_FAILED);

export const submissionReducers: ReducerMap<SubmissionState, SubmissionPayloads> = {
  [SubmissionTypes.PREVIEW_DECLARATION_SUCCEEDED]: (draft, { yearId, submitId }) => {
    draft.pending[yearId] = submitId;
  },
  [SubmissionTypes.PLAUSIBILITY_CHECK_REQUESTED]: (draft, { yearId }) => {
    draft.plausibilityCheck[yearId] = { status: 'pending', hints: [], tips: [] };
  },
  [SubmissionTypes.PLAUSIBILITY_CHECK_SUCCEEDED]: (draft, { yearId, plausibilityCheck }) => {
    draft.plausibilityCheck[yearId] = { status: 'success', ...plausibilityCheck };
  },
  [SubmissionTypes.PLAUSIBILITY_CHECK_FAILED]: (draft, { yearId }) => {
    draft.plausibilityCheck[yearId] = { status: 'error', hints: [], tips: [] };
  },
};

/** A legacy year keeps its pending submit id in its bot's status; a year without a bot is left alone. */
export const submissionChatReducers: ReducerMap<ChatState, SubmissionPayloads> = {
  [SubmissionTypes.PREVIEW_DECLARATION_SUCCEEDED]: (draft, { yearId, submitId }) => {
    const status = draft.bots.index[yearId]?.botStatus;
    if (status) status.submitId = submitId;
  },
};
