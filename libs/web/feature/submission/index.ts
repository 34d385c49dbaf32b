// Screens of the review: the flow's frame, the flow-done, review and preview screens, the quick check.
import './submission.css';

export * from './SubmissionFrame';
export * from './FlowDoneScreen';
export * from './CheckScreen';
export * from './PreviewScreen';
export * from './PlausibilityCheckCard';
export * from './PlausibilityCheckDialogs';
export * from './PreviewDialog';
export * from './useFlowRoute';
