// The review: the preview is made on entry (which creates the pending submission), the quick check
// runs beside it, and the user goes on to the conditions or looks at the PDF first.
import { useEffect, useState } from 'react';
import { useTranslation } from '@quorvanta/util';
import { useYear } from '@quorvanta/feature/years';
import type { Preview } from '@quorvanta/feature/submission';
import { Button } from '@quorvanta/design-system';
import { showDialog } from '@quorvanta/web-util';
import { useRouter } from '@quorvanta/web-hooks';
import { PlausibilityCheckCard } from './PlausibilityCheckCard';
import { PreviewDialog } from './PreviewDialog';
import { SubmissionFrame } from './SubmissionFrame';
import { reportPreviewFailure, usePreview } from './usePreview';
import { useFlowRoute } from './useFlowRoute';

type Action = 'next' | 'showPreview';

export function CheckScreen() {
  const route = useFlowRoute('check');
  const t = useTranslation().Check;
  const router = useRouter();
  const year = useYear(route.yearId);
  const { running, preview, failure, run } = usePreview();
  // A button pressed while the preview runs is carried out once it arrived.
  const [queued, setQueued] = useState<Action>();

  useEffect(() => {
    if (route.allowed) void run();
  }, [route.allowed, run]);

  const terms = route.pathOf('terms');
  const perform = (action: Action, ready: Preview) => {
    if (action === 'next') router.push(terms);
    else void showDialog(<PreviewDialog preview={ready} year={year?.year} onConfirm={() => router.push(terms)} />);
  };
  useEffect(() => {
    if (!queued || running) return;
    setQueued(undefined);
    if (preview) perform(queued, preview);
    // perform reads the latest route and year; only the preview's arrival should trigger it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [queued, running, preview]);
  const press = (action: Action) => {
    if (preview && !running) perform(action, preview);
    else setQueued(action);
  };

  const errorText = failure?.kind === 'connection' ? t.connectionIssue() : failure ? t.validationFailed() : undefined;
  const contactSupport = () =>
    reportPreviewFailure(failure?.error, {
      subject: t.validationErrorSubject(),
      supportMessage: t.validationErrorSubjectFeedback(),
    });

  return (
    <SubmissionFrame yearId={route.yearId} back={route.pathOf('flowDone')} step={1} ready={route.allowed}>
      <div className="qv-review">
        <div className="qv-review__text">
          <h2 className="qv-flow__headline">
            <span aria-hidden="true">🕵️ </span>
            {t.checkTaxDeclaration()}
          </h2>
          <p>{t.checkDescription()}</p>
        </div>
        {route.yearId ? (
          <PlausibilityCheckCard
            yearId={route.yearId}
            externalPending={running || (!preview && !failure)}
            externalError={errorText}
            onExternalError={failure?.kind === 'validation' ? contactSupport : undefined}
          />
        ) : null}
      </div>
      <div className="qv-flow__actions">
        {failure?.kind === 'validation' ? (
          <Button priority="secondary" onClick={contactSupport}>
            {t.contactSupport()}
          </Button>
        ) : (
          <>
            <Button
              priority="secondary"
              loading={queued === 'showPreview'}
              disabled={Boolean(failure) || queued === 'next'}
              onClick={() => press('showPreview')}
            >
              {t.showPreview()}
            </Button>
            <Button
              loading={queued === 'next'}
              disabled={Boolean(failure) || queued === 'showPreview'}
              onClick={() => press('next')}
            >
              {t.next()}
            </Button>
          </>
        )}
        {failure ? <Button onClick={() => void run()}>{t.retry()}</Button> : null}
      </div>
    </SubmissionFrame>
  );
}
