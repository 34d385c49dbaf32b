// The progress of a legacy chat by sections: which sections are done, active, skipped or still to
// come, how long each is expected to be, and where a message stands on the progress bar.
import type { Message, Section } from '@quorvanta/feature/chat';
import type { ChatRoot } from './chatRoot';
import { getLastMessages } from './selectors';

/** Messages the active section is expected to hold beyond those already in it. */
const ACTIVE_SECTION_BUFFER = 5;

export type SectionState = 'active' | 'done' | 'inactive' | 'skipped';

export interface SectionProgress {
  /** Position in the server's list. */
  index: number;
  section: Section;
  messageIds: string[];
  /** Position among the loaded messages of the last message newly found for this section. */
  start?: number;
  state: SectionState;
  size: number;
  progress: number;
}

export interface ProgressSegment {
  key: string;
  from: number;
  to: number;
}

export interface ChatProgress {
  sections: SectionProgress[];
  progress: number;
  max: number;
  segments: ProgressSegment[];
  positionOf(messageId: string): number | undefined;
  titleOf(messageId: string): string | undefined;
}

type Unsized = Omit<SectionProgress, 'state' | 'size' | 'progress'>;

const startKey = (entry: Unsized) =>
  entry.start !== undefined ? entry.start : entry.messageIds.length > 0 ? -1 : Number.POSITIVE_INFINITY;

/**
 * Sections keep the server's order, except that sections sharing a `position` are ordered among
 * themselves by where their messages start (then by the server's order) in the places they occupy.
 * Positions are never compared by size. This is a total order, so the result never depends on the
 * order in which a sort would compare them.
 */
export function orderSections<T extends Unsized>(entries: readonly T[]): T[] {
  const inServerOrder = [...entries].sort((a, b) => a.index - b.index);
  const groups = new Map<number, T[]>();
  for (const entry of inServerOrder) {
    const group = groups.get(entry.section.position) ?? [];
    group.push(entry);
    groups.set(entry.section.position, group);
  }
  for (const group of groups.values()) group.sort((a, b) => startKey(a) - startKey(b) || a.index - b.index);
  const next = new Map([...groups.keys()].map((position) => [position, 0]));
  return inServerOrder.map((entry) => {
    const position = entry.section.position;
    const at = next.get(position)!;
    next.set(position, at + 1);
    return groups.get(position)![at];
  });
}

export function chatProgress(messages: readonly Message[], sections: readonly Section[]): ChatProgress {
  const currentSectionId = messages.at(-1)?.sectionId;
  const lastSectionId = messages.findLast((message) => message.sectionId !== undefined)?.sectionId;

  const unsized: Unsized[] = sections.map((section, index) => {
    const messageIds = [...section.messageIds];
    const listed = new Set(messageIds);
    let start: number | undefined;
    messages.forEach((message, position) => {
      if (message.sectionId !== section.id || listed.has(message.id)) return;
      messageIds.push(message.id);
      listed.add(message.id);
      start = position;
    });
    return { index, section, messageIds, ...(start !== undefined && { start }) };
  });

  const ordered = orderSections(unsized);
  const lastAt = ordered.findIndex((entry) => entry.section.id === lastSectionId);
  const result: SectionProgress[] = ordered.map((entry, at) => {
    const count = entry.messageIds.length;
    let state: SectionState;
    if (lastAt < 0 || at > lastAt) state = 'inactive';
    else if (at === lastAt) state = currentSectionId !== undefined ? 'active' : 'done';
    else state = count > 0 ? 'done' : 'skipped';
    const size =
      state === 'active'
        ? Math.max(entry.section.estimatedLength, count + ACTIVE_SECTION_BUFFER)
        : count || entry.section.estimatedLength;
    return { ...entry, state, size, progress: size === 0 ? 0 : count / size };
  });

  const positionOf = (messageId: string): number | undefined => {
    let before = 0;
    for (const entry of result) {
      const place = entry.messageIds.indexOf(messageId);
      if (place >= 0) return before + place + 1;
      if (entry.state === 'done') before += entry.size;
    }
    return undefined;
  };

  const shown = result.filter((entry) => entry.state !== 'skipped');
  let to = 0;
  const segments = shown.map((entry) => {
    const from = to;
    to += entry.size;
    return { key: entry.section.id, from, to };
  });
  const lastWithSection = messages.findLast((message) => message.sectionId !== undefined);
  return {
    sections: result,
    progress: (lastWithSection && positionOf(lastWithSection.id)) ?? 0,
    max: to,
    segments,
    positionOf,
    titleOf: (messageId) => result.find((entry) => entry.messageIds.includes(messageId))?.section.title,
  };
}

const progressMemo = new WeakMap<object, ChatProgress>();

/** The progress bar of the legacy chat, from its live end. */
export function getChatProgress(state: ChatRoot): ChatProgress {
  const key = state.chat.messages;
  let progress = progressMemo.get(key);
  if (!progress) {
    progress = chatProgress(getLastMessages(state), state.chat.messages.sections);
    progressMemo.set(key, progress);
  }
  return progress;
}
