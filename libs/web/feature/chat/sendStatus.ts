// The state of the send-status banner over the send state of the chat on screen: nothing while a
// send is quick, a delay notice after two seconds, the failure with its retry, and a short
// confirmation once a slow or failed send went through.
import { useEffect, useReducer } from 'react';

export type SendStatus = 'idle' | 'waiting' | 'delay' | 'error' | 'resolved';

export const DELAY_NOTICE_MS = 2000;
export const RESOLVED_NOTICE_MS = 1000;

export type SendStatusEvent = { type: 'input'; pending: boolean; error: boolean } | { type: 'timeout' };

export function nextSendStatus(status: SendStatus, event: SendStatusEvent): SendStatus {
  if (event.type === 'timeout') {
    if (status === 'waiting') return 'delay';
    if (status === 'resolved') return 'idle';
    return status;
  }
  const { pending, error } = event;
  if (error) return 'error';
  switch (status) {
    case 'idle':
    case 'resolved':
      return pending ? 'waiting' : status;
    case 'waiting':
      return pending ? 'waiting' : 'idle';
    case 'delay':
      return pending ? 'delay' : 'resolved';
    case 'error':
      // Retrying: back to waiting for the connection; the error gone with nothing pending: it went through.
      return pending ? 'waiting' : 'resolved';
  }
}

const TIMED: Partial<Record<SendStatus, number>> = { waiting: DELAY_NOTICE_MS, resolved: RESOLVED_NOTICE_MS };

/** The banner's state for the given send state; a new chat (`key`) starts afresh. */
export function useSendStatus(pending: boolean, error: boolean): SendStatus {
  const [status, dispatch] = useReducer(nextSendStatus, 'idle');
  useEffect(() => dispatch({ type: 'input', pending, error }), [pending, error]);
  useEffect(() => {
    const ms = TIMED[status];
    if (ms === undefined) return undefined;
    const timer = setTimeout(() => dispatch({ type: 'timeout' }), ms);
    return () => clearTimeout(timer);
  }, [status]);
  return status;
}
