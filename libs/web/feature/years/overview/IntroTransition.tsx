// The transition after the introduction: the user is registered and goes on into the tax year. The button
// presses itself after a while, so that nobody is left looking at a finished introduction.
import { useEffect, useRef, useState } from 'react';
import { Button } from '@quorvanta/design-system';
import { useSelector, useTranslation } from '@quorvanta/util';
import { yearsSelectors, type ChangeBotTarget, type YearsRoot } from '@quorvanta/feature/years';
import { useTransitionKeys } from './transitionKeys';

/** The button waits this long before its progress starts… */
export const INTRO_PROGRESS_DELAY_MS = 1000;
/** …and presses itself when the progress has run this long. */
export const INTRO_PROGRESS_MS = 5000;

type AutoPressPhase = 'idle' | 'progress' | 'due' | 'pressed';

/**
 * Runs the button's progress a second after it is shown and presses it at the end; while the next year
 * still loads the press waits for it. A press by the user ends the countdown.
 */
export function useIntroAutoPress(loading: boolean, onPress: () => void) {
  const [phase, setPhase] = useState<AutoPressPhase>('idle');
  const pressRef = useRef(onPress);
  pressRef.current = onPress;
  useEffect(() => {
    const timer = setTimeout(() => setPhase((now) => (now === 'idle' ? 'progress' : now)), INTRO_PROGRESS_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);
  useEffect(() => {
    if (phase !== 'progress') return undefined;
    const timer = setTimeout(() => setPhase((now) => (now === 'progress' ? 'due' : now)), INTRO_PROGRESS_MS);
    return () => clearTimeout(timer);
  }, [phase]);
  useEffect(() => {
    if (phase !== 'due' || loading) return;
    setPhase('pressed');
    pressRef.current();
  }, [phase, loading]);
  return {
    progressing: phase === 'progress',
    press: () => {
      setPhase('pressed');
      pressRef.current();
    },
  };
}

/** The year the introduction leads to, as far as the store knows it, and whether it is still loading. */
export function useIntroTransitionData(target: ChangeBotTarget | undefined) {
  const t = useTranslation().useIntroTransitionData;
  const legacy = Boolean(target && (target.legacy || !target.yearId));
  const yearId = legacy ? (target?.yearId ?? target?.botId) : target?.yearId;
  const known = useSelector((state: YearsRoot) => Boolean(yearsSelectors.getYear(state, yearId)));
  const intro = useSelector((state: YearsRoot) => (legacy ? undefined : yearsSelectors.getIntroTask(state, yearId)));
  const loaded = useSelector((state: YearsRoot) => legacy || yearsSelectors.getTasks(state, yearId).length > 0);
  return {
    done: t.done(),
    // A legacy year opens its chat at once; a task-based one is there once its tasks are.
    button: legacy || known || intro ? (intro ? t.next({ title: intro.title }) : t.start()) : undefined,
    loading: !loaded,
    legacyYearId: legacy ? yearId : undefined,
  };
}

export function IntroTransitionContent({
  target,
  waitingForNext,
  entering,
  onNext,
  onLegacyYear,
}: {
  target: ChangeBotTarget | undefined;
  /** "next" was pressed and the target is not known yet. */
  waitingForNext: boolean;
  /** The new task slides in: nothing to press any more. */
  entering: boolean;
  onNext(): void;
  onLegacyYear(yearId: string): void;
}) {
  const data = useIntroTransitionData(target);
  const loading = data.loading || waitingForNext;
  const next = () => (data.legacyYearId ? onLegacyYear(data.legacyYearId) : onNext());
  const { progressing, press } = useIntroAutoPress(loading, next);
  useTransitionKeys(() => {
    if (data.button && !loading && !entering) press();
  });
  const buttons = useRef<HTMLDivElement>(null);
  // Enter belongs to the transition: the button takes the focus as soon as it can be pressed.
  useEffect(() => {
    if (!loading) buttons.current?.querySelector('button')?.focus();
  }, [loading]);
  return (
    <div className="qv-transition__content qv-transition__content--intro" role="status">
      <div className="qv-transition__texts">
        <p className="qv-transition__done">{data.done}</p>
      </div>
      {data.button ? (
        <div className="qv-transition__buttons" ref={buttons}>
          <Button
            light
            loading={loading}
            disabled={entering}
            animationDuration={progressing ? INTRO_PROGRESS_MS : undefined}
            onClick={press}
          >
            {data.button}
          </Button>
        </div>
      ) : null}
    </div>
  );
}
