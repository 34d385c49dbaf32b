// The preview on its own (legacy years, or the quick check switched off): the PDF on demand, then on
// to the conditions.
import { useEffect, useState } from 'react';
import { fetchMessages } from '@quorvanta/sdk';
import { useTranslation } from '@quorvanta/util';
import { useYear } from '@quorvanta/feature/years';
import type { Preview } from '@quorvanta/feature/submission';
import { Button, Markdown } from '@quorvanta/design-system';
import { showDialog } from '@quorvanta/web-util';
import { useRouter } from '@quorvanta/web-hooks';
import { PreviewDialog } from './PreviewDialog';
import { SubmissionFrame } from './SubmissionFrame';
import { reportPreviewFailure, usePreview } from './usePreview';
import { useFlowRoute } from './useFlowRoute';

export function PreviewScreen() {
  const route = useFlowRoute('preview');
  const t = useTranslation().Preview;
  const pdfTexts = useTranslation().PreviewPDF;
  const router = useRouter();
  const year = useYear(route.yearId);
  const { running, preview, failure, run } = usePreview();
  const [opened, setOpened] = useState(false);
  const terms = route.pathOf('terms');
  // This is a legacy year's review: its chat may have moved on elsewhere, so the newest page is
  // loaded again (merged, not emptied first, so the chat-based guards keep judging a full chat).
  const legacy = year?.legacy === true;
  useEffect(() => {
    if (route.allowed && legacy) void fetchMessages();
  }, [route.allowed, legacy]);

  const open = (ready: Preview) => {
    setOpened(true);
    void showDialog(<PreviewDialog preview={ready} year={year?.year} onConfirm={() => router.push(terms)} />);
  };
  // One preview per visit; later presses show the PDF already made.
  const show = async () => {
    if (preview) return open(preview);
    const outcome = await run();
    if (outcome.preview) open(outcome.preview);
    else if (outcome.failure?.kind === 'validation')
      reportPreviewFailure(outcome.failure.error, {
        subject: t.previewErrorSubject(),
        supportMessage: t.previewErrorSubjectFeedback(),
      });
  };

  return (
    <SubmissionFrame yearId={route.yearId} back={route.pathOf('flowDone')} step={1} ready={route.allowed}>
      <Markdown source={t.previewDescription({ year: year?.year ?? 0 })} />
      {failure?.kind === 'connection' ? (
        <p className="qv-flow__error" role="alert">
          {t.connectionIssue()}
        </p>
      ) : null}
      <div className="qv-flow__actions">
        <Button priority={opened ? 'secondary' : 'primary'} loading={running} onClick={() => void show()}>
          {t.showPreview()}
        </Button>
        {opened ? <Button onClick={() => router.push(terms)}>{pdfTexts.confirmDeclarations()}</Button> : null}
      </div>
    </SubmissionFrame>
  );
}
