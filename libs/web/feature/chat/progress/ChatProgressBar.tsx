// The progress of a legacy chat as bars: upright beside the chat on wide screens, each segment leading
// to its section; flat along the header's bottom edge on narrow screens, opening the overview.
import { useState, type CSSProperties } from 'react';
import { Spinner } from '@quorvanta/design-system';
import { useChatProgress, type SectionProgress } from '@quorvanta/sdk';
import { getLoggingProvider, useTranslation } from '@quorvanta/util';
import { openChatProgressDialog } from './ChatProgressDialog';
import { segmentReachable, segmentViews, type SegmentView } from './segments';
import { showSection } from './showSection';
import { useReadingPlace } from './useReadingPlace';
import './progress.css';

const percent = (share: number) => Math.round(Math.min(1, share) * 100);

function useSegments(): { views: SegmentView[]; share: number } {
  const progress = useChatProgress();
  const place = useReadingPlace(progress);
  return {
    views: segmentViews(progress, place),
    share: progress.max > 0 ? progress.progress / progress.max : 0,
  };
}

function Fill({ view }: { view: SegmentView }) {
  return <span className="qv-progress__fill" style={{ '--qv-fill': view.fill } as CSSProperties} />;
}

const segmentClass = (view: SegmentView) =>
  `qv-progress__segment qv-progress__segment--${view.section.state}${view.active ? ' qv-progress__segment--current' : ''}`;

export function ChatProgressRail() {
  const t = useTranslation();
  const { views, share } = useSegments();
  const [loading, setLoading] = useState<string>();
  if (views.length === 0) return null;
  const go = (section: SectionProgress) => {
    setLoading(section.section.id);
    showSection(section)
      .catch((error: unknown) => getLoggingProvider().logException(error, { type: 'warning' }))
      .finally(() => setLoading(undefined));
  };
  return (
    <nav className="qv-progress qv-progress--vertical" aria-label={t.ChatHeader.progress()}>
      <button
        type="button"
        className="qv-progress__overview"
        aria-label={`${t.SectionsOverview.headline()}: ${t.SectionsOverview.percent({ percent: percent(share) })}`}
        onClick={openChatProgressDialog}
      >
        {percent(share)}%
      </button>
      <ol className="qv-progress__segments">
        {views.map((view) => (
          <li key={view.section.section.id} style={{ flexGrow: Math.max(1, view.section.size) }}>
            <button
              type="button"
              className="qv-progress__target"
              title={view.section.section.title}
              aria-label={view.section.section.title}
              aria-current={view.active ? 'step' : undefined}
              disabled={!segmentReachable(view.section)}
              onClick={() => go(view.section)}
            >
              <span className={segmentClass(view)}>
                <Fill view={view} />
              </span>
              {loading === view.section.section.id ? <Spinner small /> : null}
            </button>
          </li>
        ))}
      </ol>
    </nav>
  );
}

export function ChatProgressStrip() {
  const t = useTranslation();
  const { views, share } = useSegments();
  if (views.length === 0) return null;
  return (
    <button
      type="button"
      className="qv-progress qv-progress--horizontal"
      aria-label={`${t.SectionsOverview.headline()}: ${t.SectionsOverview.percent({ percent: percent(share) })}`}
      onClick={openChatProgressDialog}
    >
      {views.map((view) => (
        <span
          key={view.section.section.id}
          className={segmentClass(view)}
          style={{ flexGrow: Math.max(1, view.section.size) }}
        >
          <Fill view={view} />
        </span>
      ))}
    </button>
  );
}
