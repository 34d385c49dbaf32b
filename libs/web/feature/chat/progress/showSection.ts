// Going to a section of a legacy chat: the live end for the section the chat stands in, else the
// messages around the section's first message, scrolled into view once they are drawn.
import { events, getStore } from '@quorvanta/util';
import { legacyChatActions, type ChatRoot, type SectionProgress } from '@quorvanta/sdk';

/** Time for the list to draw a freshly loaded page before it is scrolled. */
export const DRAW_PAUSE_MS = 100;

const delay = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export async function showSection(entry: SectionProgress): Promise<void> {
  const { dispatch } = getStore<ChatRoot>();
  if (entry.state === 'active') {
    await dispatch(legacyChatActions.displayLastMessages());
    return;
  }
  const first = entry.messageIds[0];
  if (first === undefined) return;
  await dispatch(legacyChatActions.fetchMessages({ around: first }));
  await delay(DRAW_PAUSE_MS);
  await events.emit('chat.scrollToMessage', { messageId: first });
}
