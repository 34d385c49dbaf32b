// Which closing texts a legacy chat's final message shows, by the year's state.
import type { DeliveryState, EndMessageType } from '@quorvanta/api';

export interface ChatEndFacts {
  refund: number;
  deliveredBefore: boolean;
  status?: string;
  deliveryState?: DeliveryState;
}

/** The rules are checked in order and the last one that holds wins. */
export function chatEndType({ refund, deliveredBefore, status, deliveryState }: ChatEndFacts): EndMessageType {
  let type: EndMessageType = 'editingNeutral';
  if (refund > 0) type = 'editingPositive';
  if (deliveredBefore) type = 'editingAgain';
  if (status === 'pendingSubmission') type = 'pendingSubmission';
  if (status === 'sent') type = (deliveryState ?? 'start') !== 'start' ? 'done' : 'pendingSubmission';
  return type;
}

/** Types drawn in the warning colour; the others are a success. */
export const isWarningEnd = (type: EndMessageType): boolean => type === 'editingAgain' || type === 'pendingSubmission';
