// Public surface of the shared utilities: events, injection points, storage, device, logging,
// tracking, texts and formatters, store helpers.

export * from './events/eventBus';
export * from './events/coreEvents';
export * from './events/useEventEffect';

export * from './injections/config';
export * from './injections/device';
export * from './injections/user';
export * from './injections/requestHandler';
export * from './injections/apiProvider';
export * from './injections/language';
export * from './injections/places';
export * from './injections/storage';
export * from './injections/password';
export * from './injections/functions';
export * from './injections/chatConfig';
export * from './injections/prerender';
export * from './injections/yearSelector';

export * from './logging/logging';
export * from './tracking/tracking';

export * from './storage/storageType';
export * from './storage/webStorage';
export * from './storage/keys';
export * from './storage/syncStorage';
export * from './storage/signOutReset';
export * from './storage/useBooleanStorage';
export * from './storage/useStorage';
export * from './storage/passwordProvider';

export * from './device/deviceType';
export * from './device/device';

export * from './broadcast/broadcast';

export * from './format/numbers';
export * from './format/masks';

export * from './localisation/locale';
export * from './localisation/formatters';
export * from './localisation/template';
export type { TemplateFunction, Placeholders, PositionalValue } from './localisation/templateTypes';
export * from './localisation/section';
export * from './localisation/catalogue';
export * from './localisation/translation';
export * from './localisation/localisation';

export * from './store/actions';
export * from './store/createReducer';
export * from './store/storeAccess';
export * from './store/bind';
export * from './store/hooks';
export * from './store/cached';
export * from './store/serialQueue';
export * from './store/useLocalState';
export * from './store/middleware';
export * from './store/clientActions';
