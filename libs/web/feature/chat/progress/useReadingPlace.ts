// Where the reader is in the legacy chat, from the list's "messages in view" signal.
import { useEffect, useRef, useState } from 'react';
import { useEventEffect } from '@quorvanta/util';
import type { ChatProgress } from '@quorvanta/sdk';
import type { ReadingPlace } from './segments';

/** After the list reaches its end the bars show the sections' own progress for this long. */
export const AT_END_OWN_PROGRESS_MS = 300;

interface InView {
  lastMessageId?: string;
  atStart: boolean;
}

/** Undefined until the user scrolls, right after the end is reached, and when the place is unknown. */
export function useReadingPlace(progress: ChatProgress): ReadingPlace | undefined {
  const [inView, setInView] = useState<InView>();
  const [justAtEnd, setJustAtEnd] = useState(false);
  const wasAtEnd = useRef(true);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEventEffect('messagesInView.change', ({ lastMessageId, atStart, atEnd }) => {
    setInView({ lastMessageId, atStart });
    if (atEnd && !wasAtEnd.current) {
      setJustAtEnd(true);
      clearTimeout(timer.current);
      timer.current = setTimeout(() => setJustAtEnd(false), AT_END_OWN_PROGRESS_MS);
    }
    wasAtEnd.current = atEnd;
  });
  useEffect(() => () => clearTimeout(timer.current), []);
  if (!inView || justAtEnd) return undefined;
  const position = inView.lastMessageId ? progress.positionOf(inView.lastMessageId) : undefined;
  if (position === undefined && !inView.atStart) return undefined;
  return { position, atStart: inView.atStart };
}
