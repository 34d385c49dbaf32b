// Records of the chat: messages of both generations with the content, request and response they share,
// and the bots, statuses and sections of legacy years.
import type { Address, BotRequest } from './modules/requests';

export type MessageType =
  | 'text'
  | 'string'
  | 'number'
  | 'date'
  | 'timespan'
  | 'address'
  | 'multipleChoice'
  | 'multiSelect'
  | 'batch'
  | 'image'
  | 'route'
  | 'autocomplete'
  | 'form'
  | 'section'
  | 'final'
  | 'unsupported'
  | 'gallery'
  | 'none'
  | 'finalTask'
  | '';

export interface MessageInfo {
  heading?: string;
  text?: string;
  url?: string;
}

export type EndMessageType = 'editingPositive' | 'editingNeutral' | 'editingAgain' | 'pendingSubmission' | 'done';

export interface EndState {
  text: string;
  actionText?: string;
  buttonText: string;
  title: string;
  emoji: string;
}

export type EndStates = Partial<Record<EndMessageType, EndState>>;

export interface FormRow {
  prefix?: string;
  label?: string;
  shortLabel?: string;
  value?: string | number;
}

export interface Form {
  header?: string;
  subTitle?: string;
  title?: string;
  values: FormRow[];
}

/** A retrieved document shown for confirmation: a few heading lines and its rows, like a form answer. */
export interface VastData {
  overline?: string;
  headline?: string;
  subline?: string;
  rows: FormRow[];
}

export type MessageLevel = 'normal' | 'tip' | 'hint' | 'warn' | 'important';

/** The visible content of a message; it is shown exactly when `type` is non-empty. */
export interface OnlyMessage {
  type: MessageType;
  text?: string;
  summary?: string;
  reactionPrompt?: string;
  info?: MessageInfo;
  helpId?: string;
  address?: Address;
  form?: Form;
  start?: Address;
  destination?: Address;
  url?: string;
  width?: number;
  height?: number;
  level?: MessageLevel;
  vastData?: VastData;
  vastDocumentType?: string;
  reaction?: 'accepted' | 'denied';
  title?: string;
  sectionEmoji?: string;
  sectionNext?: string;
  states?: EndStates;
  fallbackState?: EndMessageType;
  partner?: boolean;
  language?: string;
  documentIds?: number[];
}

export interface Timespan {
  from: unknown;
  to: unknown;
}

/** The machine value of an answer; legacy answers echo their request's `responseId` as `id`. */
export interface BotResponse {
  value: unknown;
  id?: string;
}

export enum EditState {
  OLD = 1,
  NEW = 2,
  FIRST = 3,
  LAST = 4,
}

export interface DebugInfo {
  /** The server's processing time. */
  durationInMs: number;
}

export interface ClientMetadata {
  debugInfos?: DebugInfo;
  /** Epoch milliseconds at which the message was added as new. */
  added?: number;
  previousMessageId?: string;
}

/** A message of a legacy year's bot chat. */
export interface Message {
  id: string;
  botId: string;
  nodeId?: string;
  timestamp: string;
  from: string;
  to: string;
  message?: OnlyMessage;
  request?: BotRequest;
  response?: BotResponse;
  additionalData?: { refundValue?: number; refund?: string; [key: string]: unknown };
  version?: number;
  sectionId?: string;
  undeletable?: boolean;
  multidelete?: boolean;
  editInfo?: unknown;
  editState?: EditState;
  clientMetadata?: { debugInfos?: DebugInfo };
  deleting?: boolean;
  error?: boolean;
}

export type MessageRole = 'user' | 'bot';

/** A message of one task of a task-based year. */
export interface MessageOfTask {
  id: string;
  timestamp: string;
  role: MessageRole;
  nodeId?: string;
  message?: OnlyMessage;
  request?: BotRequest;
  response?: BotResponse;
  clientMetadata?: ClientMetadata;
}

export type AnyMessage = Message | MessageOfTask;

/** The back end may send further values; only these four are told apart. */
export type DeliveryState = 'start' | 'faxSending' | 'faxError' | 'finished' | (string & {});

export type BotStatusValue = 'open' | 'editing' | 'pendingSubmission' | 'sent' | 'closed';

export interface BotStatus {
  id: string;
  active: boolean;
  refund: number;
  status: BotStatusValue;
  deliveryState?: DeliveryState;
  /** The status at the last delivery, kept while a delivered return is edited. */
  lastDelivered?: BotStatus;
  submitId?: string;
  submitDate?: string;
  faxId?: string;
  faxSendDate?: string;
  postalSendDate?: string;
  authenticatedSendDate?: string;
  assessmentDate?: string;
  assessmentRefund?: number;
  showRefundDiscrepancy: boolean;
  showTaxProcessingDurationWarning: boolean;
  isObjectionPeriodExpired: boolean;
  vastDocumentsStatus?: string;
  paymentStatus?: string;
  price?: unknown;
}

export interface Bot {
  /** Equals the legacy year's id. */
  id: string;
  name: string;
  title: string;
  /** 0 or less: no year. */
  year: number;
  scope: string;
  version: number;
  refund: number;
  languages: string[];
  active: boolean;
  disabled: boolean;
  botStatus: BotStatus;
}

export interface Section {
  id: string;
  name?: string;
  title: string;
  description: string;
  emoji: string;
  /** Expected number of messages. */
  estimatedLength: number;
  position: number;
  messageIds: string[];
}

/** A page of a legacy chat. */
export interface LegacyMessagesResponse {
  messages: Message[];
  sections?: Section[];
  prepend?: boolean;
  hasMoreBefore?: boolean;
  hasMoreAfter?: boolean;
  editModeActive?: boolean;
}

export interface BotsResponse {
  bots: Bot[];
  activeBotId?: string;
}
