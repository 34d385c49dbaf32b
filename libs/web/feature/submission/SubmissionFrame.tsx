// The frame of every screen of the flow: a header with the year (or the screen's own title) and a
// back link, and on the screens up to sending the four steps of the way to the tax office.
import type { ReactNode } from 'react';
import { useTranslation } from '@quorvanta/util';
import { useYear } from '@quorvanta/feature/years';
import { Spinner } from '@quorvanta/design-system';
import { useRouter } from '@quorvanta/web-hooks';

const STEPS = ['progress1', 'progress2', 'progress3', 'progress4'] as const;

/** The four steps; every step up to `step` counts as reached. */
export function SubmissionProgress({ step }: { step: number }) {
  const t = useTranslation().SubmissionProgress;
  return (
    <nav className="qv-flow-progress" aria-label={t.label()}>
      <ol>
        {STEPS.map((key, index) => {
          const done = step >= index + 1;
          return (
            <li key={key} className="qv-flow-progress__step" data-done={done || undefined}>
              <span className="qv-flow-progress__mark" aria-hidden="true">
                {done ? '✓' : index + 1}
              </span>
              <span>
                {t[key]()}
                {done ? <span className="qv-visually-hidden"> ({t.done()})</span> : null}
              </span>
            </li>
          );
        })}
      </ol>
    </nav>
  );
}

export interface SubmissionFrameProps {
  yearId: string | undefined;
  /** Shown instead of "Steuerjahr <year>". */
  title?: string;
  /** Brand-coloured header. */
  brand?: boolean;
  /** The address the back link leads to. */
  back?: string;
  /** Step of the progress panel; without it the panel is not shown. */
  step?: number;
  /** False while the route's year loads or a guard is about to send the user on. */
  ready: boolean;
  children: ReactNode;
}

export function SubmissionFrame({ yearId, title, brand, back, step, ready, children }: SubmissionFrameProps) {
  const t = useTranslation().WebSubmissionHeader;
  const year = useYear(yearId);
  const router = useRouter();
  const heading = title ?? (year ? `${t.taxYear()} ${year.year}` : t.taxYear());
  return (
    <div className="qv-flow">
      <header className="qv-flow__header" data-brand={brand || undefined}>
        {back ? (
          <button type="button" className="qv-flow__back" onClick={() => router.push(back)}>
            <span aria-hidden="true">‹ </span>
            {t.back()}
          </button>
        ) : null}
        <h1 className="qv-flow__title">{heading}</h1>
      </header>
      <div className="qv-flow__body">
        {step !== undefined ? <SubmissionProgress step={step} /> : null}
        <main className="qv-flow__main">{ready ? children : <Spinner />}</main>
      </div>
    </div>
  );
}
