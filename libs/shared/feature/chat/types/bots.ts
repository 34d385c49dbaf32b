// Bots of legacy years (one per tax year), their submission status and the sections of their chats.
import type { Message } from './messages';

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
