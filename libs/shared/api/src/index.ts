// Public surface of the API library: the pipeline, its errors and helpers, tokens, the `Api` object
// and the answer pipelines.
export * from './errors';
export { LONG_REQUEST_TIMEOUT, MESSAGE_COUNT, fetchIt, getAuthorizationHeader, refreshToken } from './fetchIt';
export { AUTH_METHOD, OAUTH_DEFAULT_SCOPE } from './oauthRequest';
export { appendQuery, qs, snakeCase, strictEncode, type QsOptions, type QueryRecord, type QueryValue } from './qs';
export * from './handle';
export * from './records';
export * from './chatRecords';
export * from './events';
export { createUser, login, logout, onTokens, updateTokens } from './tokens';
export { sortAutocompleteOptions } from './endpoints/autocomplete';
export type { FetchMessagesOptions, MessageRef, VersionedBot } from './endpoints/chat';
export type { DynamicContentChild, DynamicContentData, DynamicContentDocument } from './endpoints/content';
export type { MapImageOptions } from './endpoints/maps';
export type { PayoutTarget } from './endpoints/payment';
export type { BotStatusChange } from './endpoints/submission';
export type { VastRequestData } from './endpoints/vast';
export type { LoginKind } from './endpoints/account';
export { createPlacesProvider, type BackendPlacesProvider } from './placesProvider';
export { createTaskUrlProvider, type OpenTask } from './taskUrlProvider';
export { Api, type ApiType } from './api';
// URL provider and request handler injection points live with the other injections.
export { getApiUrl, getRequestHandler, setApiProvider, setRequestHandler } from '@quorvanta/util';
export * from './modules';
// The answer pipelines.
export * from './modules';
