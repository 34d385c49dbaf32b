// Public surface of the FAQ feature: the topics and the session's loader of their documents.
export * from './types/topics';
export * from './main/faqContent';
export type { DynamicContentChild, DynamicContentData, DynamicContentDocument } from '@quorvanta/api';
