// The core events every library may emit or handle, and the bus functions typed for them.
// A feature with events of its own makes its own typed functions over the same bus:
//   export const surveyEvents = createEventFunctions<SurveyEvents>();
import { createEventFunctions, createEventRegistry, EVENTS_ON_PREFIX } from './eventBus';
import type { Locale } from '../localisation/locale';

export interface LoginEvent {
  /** Access token. */
  username: string;
  /** Refresh token. */
  password: string;
  type: 'oAuth2';
}

export interface ChatTransitionEvent {
  shouldFade: boolean;
  element: unknown;
  from: unknown;
  to: () => { toValue: number; duration: number };
  afterMove?: () => void;
}

export interface ActionLike {
  type: string;
  payload?: unknown;
}

export interface CoreEvents {
  'chat.showEnd': { animated?: boolean } | undefined;
  'chat.willShowEnd': undefined;
  'ScrollDownButton.pressed': undefined;
  'chat.showOffset': { offset: number; animated?: boolean };
  'chat.transition': ChatTransitionEvent;
  'chat.showIndex': { index: number; animated?: boolean; viewPosition?: number };
  'message.send': { value: unknown };
  'chat.message.highlight': { messageId: string };
  'chat.scrollToMessage': { messageId: string };
  'chat.atEnd': boolean;
  'chat.atStart': boolean;
  /** The last message in view of the scrolled list, and whether the list is at its start or end. */
  'messagesInView.change': { lastMessageId?: string; atStart: boolean; atEnd: boolean };
  'ChatHistory.goToEnd': undefined;
  'inputBarAnimation.complete': undefined;
  'translation.change': unknown;
  'locale.change': Locale;
  'language.set': Locale;
  'navigation.chat': { type: 'clear'; before?: unknown };
  chatDone: undefined;
  missingConnection: undefined;
  fatalCrash: undefined;
  'sendMessage.invalid': undefined;
  'message.delete': undefined;
  'chat.noControls': undefined;
  requestPushPermission: undefined;
  logout: undefined;
  'logout:before': undefined;
  willShowMessage: undefined;
  edit: undefined;
  login: LoginEvent;
  executeAction: ActionLike;
  updateUser: unknown;
  changeLocale: Locale;
  transferValues: Record<string, unknown>;
  globalIntroDone: { yearId: string };
  'deepLinking:remove': string;
  survey: { triggerId: string; surveyId?: unknown };
  // Navigation of the web screens.
  'alert.open': unknown;
  'alert.close': undefined;
  'toast.open': unknown;
  'dialog.open': unknown;
  'dialog.close': string | undefined;
  'dialog.closeAll': undefined;
  'fail.open': unknown;
  'failUnavailableService.open': { description: string };
  'fail.close': undefined;
  'ai.companion.open': unknown;
  // "executeAction:QV/…" carries the action's payload; "events.on:<name>" announces a new handler.
  [actionEvent: `executeAction:${string}`]: unknown;
  [notice: `${typeof EVENTS_ON_PREFIX}${string}`]: undefined;
}

export const events = createEventFunctions<CoreEvents>();
export const { emit, on, off, once, emitFirst, wasEmitted } = events;

/** Tokens as announced by the API library after a sign-in or refresh. */
export interface TokenPair {
  accessToken: string;
  refreshToken: string;
}

export interface ApiEvents {
  messages: { messages: readonly unknown[] };
  tokens: { tokens: TokenPair };
}

/** The API library's own registry: its events never reach the application bus. */
export const apiEvents = createEventFunctions<ApiEvents>(createEventRegistry());
