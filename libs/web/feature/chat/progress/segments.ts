// What the progress bars draw: each section's segment filled by where the reader is, and which segment
// counts as the current one; and the words over the progress overview.
import type { ChatProgress, SectionProgress } from '@quorvanta/sdk';

export type SectionState = SectionProgress['state'];

/** Where the reader is in the list; undefined while the bars follow the sections' own progress. */
export interface ReadingPlace {
  /** Progress position of the last message in view (none when it has no section). */
  position: number | undefined;
  /** The list is scrolled to its very start. */
  atStart: boolean;
}

export interface SegmentView {
  section: SectionProgress;
  /** 0 to 1. */
  fill: number;
  active: boolean;
}

const clamp = (value: number) => Math.min(1, Math.max(0, value));

/** The segments of the sections that are not skipped, filled by the reading place or by their own progress. */
export function segmentViews(progress: Pick<ChatProgress, 'sections' | 'segments'>, place?: ReadingPlace) {
  const byId = new Map(progress.sections.map((entry) => [entry.section.id, entry]));
  const views: SegmentView[] = progress.segments.map((segment, at) => {
    const section = byId.get(segment.key)!;
    let fill = section.progress;
    if (place) {
      const position = place.position ?? 0;
      const size = segment.to - segment.from;
      fill =
        at === 0 && place.atStart ? 0 : size === 0 ? Number(position >= segment.to) : (position - segment.from) / size;
    }
    return { section, fill: clamp(fill), active: false };
  });
  // The reader is in the first segment not yet full; right after a full one, that full one still counts
  // unless the next is where the chat stands (there is always one current segment).
  let current = views.findIndex((view) => view.fill < 1);
  if (current < 0) current = views.length - 1;
  else if (current > 0 && views[current].fill === 0 && views[current].section.state !== 'active') current -= 1;
  if (current >= 0) views[current].active = true;
  return views;
}

/** A segment leads somewhere when it is where the chat stands or has messages to show. */
export const segmentReachable = (section: SectionProgress): boolean =>
  section.state === 'active' || section.messageIds.length > 0;

export type IntroText =
  { key: 'allDone' | 'almostDone' | 'halfDone' | 'motivation' } | { key: 'sectionDone' | 'sectionEdit'; title: string };

/** The introduction of the progress overview, by how far the chat got (progress over maximum). */
export function introText(progress: Pick<ChatProgress, 'sections' | 'progress' | 'max'>): IntroText {
  const share = progress.max > 0 ? progress.progress / progress.max : 0;
  if (share >= 1) return { key: 'allDone' };
  if (share > 0.8) return { key: 'almostDone' };
  if (share > 0.5) return { key: 'halfDone' };
  const active = progress.sections.find((entry) => entry.state === 'active');
  const lastDone = progress.sections.findLast((entry) => entry.state === 'done');
  if (!active && lastDone) return { key: 'sectionDone', title: lastDone.section.title };
  if (active) return { key: 'sectionEdit', title: active.section.title };
  return { key: 'motivation' };
}
