// Help texts of legacy messages, loaded when the user asks for them; the chat slice stores them as the
// content's `info` on "QV/UPDATE_MESSAGE_INFO". Task messages have theirs in the years feature.
import { actionCreatorsFor, type AsyncAction } from '@quorvanta/util';
import type { MessageInfo } from '../types/messages';
import { legacyChatApi } from './legacyApi';

export enum MessageInfoTypes {
  UPDATE_MESSAGE_INFO = 'QV/UPDATE_MESSAGE_INFO',
}

export interface MessageInfoPayloads {
  [MessageInfoTypes.UPDATE_MESSAGE_INFO]: { messageId: string; info: MessageInfo };
}

export const updateMessageInfo = actionCreatorsFor<MessageInfoPayloads>()(MessageInfoTypes.UPDATE_MESSAGE_INFO);

/** A help answer counts as empty when it has none of its texts. */
export const isEmptyInfo = (info: MessageInfo | undefined | null): boolean =>
  !info || (!info.heading && !info.text && !info.url);

/**
 * Loads the help text of a legacy message found by `lookUp`; nothing happens without a `helpId`, and an
 * empty answer is ignored.
 */
export function fetchLegacyMessageInfo<S>(
  messageId: string,
  lookUp: (state: S, messageId: string) => { message?: { helpId?: string } } | undefined,
): AsyncAction<MessageInfo | undefined, S> {
  return async (dispatch, getState) => {
    const helpId = lookUp(getState(), messageId)?.message?.helpId;
    if (!helpId) return undefined;
    const info = await legacyChatApi.fetchMessageInfo(helpId);
    if (isEmptyInfo(info)) return undefined;
    dispatch(updateMessageInfo({ messageId, info: info! }));
    return info;
  };
}
