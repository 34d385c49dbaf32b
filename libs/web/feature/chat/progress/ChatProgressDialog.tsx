// The overview of a legacy chat's sections, with their own progress whatever the list shows: a few
// words on how far the user got, each section with its circle, and the way to any section reached.
import { useEffect, useState } from 'react';
import { ContentDialog } from '@quorvanta/design-system';
import { useChatProgress, type SectionProgress } from '@quorvanta/sdk';
import { getLoggingProvider, useTranslation } from '@quorvanta/util';
import { closeAllDialogs, showDialog } from '@quorvanta/web-util';
import { FAQFooter } from '@quorvanta/web-feature/help';
import { introText, segmentReachable } from './segments';
import { showSection } from './showSection';
import './progress.css';

/** The dialog's closing animation runs before the list moves. */
export const CLOSE_PAUSE_MS = 200;

/** The active circle fills after the rows above it have appeared. */
export const fillDelay = (place: number) => 200 + 250 * Math.sqrt(place + 1);

const RADIUS = 18;
const CIRCUMFERENCE = 2 * Math.PI * RADIUS;

function ProgressCircle({ entry, place }: { entry: SectionProgress; place: number }) {
  const t = useTranslation().SectionsOverview;
  const active = entry.state === 'active';
  const [shown, setShown] = useState(active ? 0 : entry.progress);
  useEffect(() => {
    if (!active) {
      setShown(entry.progress);
      return undefined;
    }
    const timer = setTimeout(() => setShown(entry.progress), fillDelay(place));
    return () => clearTimeout(timer);
  }, [active, entry.progress, place]);
  return (
    <span className="qv-sections__circle">
      <svg viewBox="0 0 44 44" aria-hidden="true">
        <circle className="qv-sections__track" cx="22" cy="22" r={RADIUS} />
        <circle
          className="qv-sections__value"
          cx="22"
          cy="22"
          r={RADIUS}
          strokeDasharray={CIRCUMFERENCE}
          strokeDashoffset={CIRCUMFERENCE * (1 - Math.min(1, shown))}
        />
      </svg>
      <span className="qv-sections__emoji" aria-hidden="true">
        {entry.section.emoji}
      </span>
      {entry.state === 'done' ? (
        <span className="qv-sections__badge qv-sections__badge--done" role="img" aria-label={t.done()}>
          ✓
        </span>
      ) : entry.state === 'skipped' ? (
        <span className="qv-sections__badge qv-sections__badge--skipped" role="img" aria-label={t.skipped()}>
          ›
        </span>
      ) : null}
    </span>
  );
}

function SectionRow({ entry, place }: { entry: SectionProgress; place: number }) {
  const t = useTranslation().SectionsOverview;
  const reachable = segmentReachable(entry);
  const go = async () => {
    closeAllDialogs();
    await new Promise((resolve) => setTimeout(resolve, CLOSE_PAUSE_MS));
    await showSection(entry);
  };
  return (
    <li>
      <button
        type="button"
        className={`qv-sections__row${entry.progress > 0 ? '' : ' qv-sections__row--faint'}`}
        disabled={!reachable}
        aria-current={entry.state === 'active' ? 'step' : undefined}
        onClick={() =>
          void go().catch((error: unknown) => getLoggingProvider().logException(error, { type: 'warning' }))
        }
      >
        <ProgressCircle entry={entry} place={place} />
        <span className="qv-sections__text">
          <span className="qv-sections__title">{entry.section.title}</span>
          {entry.section.description ? (
            <span className="qv-sections__description">{entry.section.description}</span>
          ) : null}
        </span>
        <span className="qv-visually-hidden">{t.percent({ percent: Math.round(entry.progress * 100) })}</span>
      </button>
    </li>
  );
}

export function ChatProgressDialog() {
  const t = useTranslation().SectionsOverview;
  const progress = useChatProgress();
  const intro = introText(progress);
  return (
    <ContentDialog title={t.headline()} autoFocus>
      <p className="qv-sections__intro">{'title' in intro ? t[intro.key]({ title: intro.title }) : t[intro.key]()}</p>
      <ol className="qv-sections">
        {progress.sections.map((entry, place) => (
          <SectionRow key={entry.section.id} entry={entry} place={place} />
        ))}
      </ol>
      <FAQFooter topic="fortschritt-faq" />
    </ContentDialog>
  );
}

export function openChatProgressDialog(): void {
  void showDialog(<ChatProgressDialog />);
}
