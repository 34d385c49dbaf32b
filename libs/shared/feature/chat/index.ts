// Public surface of the chat model: records of messages, requests and bots of both generations, their
// predicates and rules, and the version-1 operations.
export * from './types/messages';
export * from './types/bots';
export * from './main/predicates';
export * from './main/refund';
export * from './main/bots';
export * from './main/legacyApi';
export * from './main/messageInfo';
