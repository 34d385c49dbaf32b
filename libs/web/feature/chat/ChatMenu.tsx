// The menu of the chat header: the calculation, restarting while the year may still be changed, the
// submitted return and the tax office once it may not, and help.
import { bridgeSelectors, type BridgeRoot } from '@quorvanta/feature/legacy-modern-bridge';
import { reachablePage, submissionApi, submissionSelectors } from '@quorvanta/feature/submission';
import { useLatestTaskContext, useTask, type YearsRoot, yearsSelectors } from '@quorvanta/feature/years';
import { getLoggingProvider, getState, getTranslation, useSelector, useTranslation } from '@quorvanta/util';
import { toast } from '@quorvanta/web-util';
import { downloadPDF } from '@quorvanta/web-util/desktop';
import { useRouter } from '@quorvanta/web-hooks';
import { useOpenCalculation } from '@quorvanta/web-feature/calculation';
import { openFAQDialog, openSupportDialog } from '@quorvanta/web-feature/help';
import { confirmRestart } from './answerActions';
import { PopupMenu } from './PopupMenu';

/** The year on screen may no longer be changed: its task is read-only, or the year was submitted. */
function useImmutable(): boolean {
  const { yearId, taskId } = useLatestTaskContext();
  const readonly = useSelector((state: YearsRoot) => yearsSelectors.getTaskIsReadonly(state, yearId, taskId));
  const submitted = useSelector(bridgeSelectors.getWasSubmitted);
  return readonly || submitted;
}

/** The submit id of the last delivery, when the year was delivered at all. */
const getDeliveredSubmitId = (state: BridgeRoot): string | undefined =>
  bridgeSelectors.getWasDeliveredBefore(state) ? bridgeSelectors.getSubmitIdOfLastDelivered(state) : undefined;

async function downloadSubmittedPdf(yearId: string, submitId: string): Promise<void> {
  try {
    const { data, filename } = await submissionApi.fetchSubmissionPdf(yearId, submitId);
    await downloadPDF(data, filename);
  } catch (error) {
    getLoggingProvider().logException(error, { type: 'warning' });
    toast.error(getTranslation().ChatContextMenu.downloadFailed());
  }
}

export function ChatMenu() {
  const t = useTranslation().ChatContextMenu;
  const router = useRouter();
  const { yearId: contextYearId, taskId } = useLatestTaskContext();
  const task = useTask(contextYearId, taskId);
  const taskContext = useSelector(bridgeSelectors.getIsTaskContext);
  const yearId = useSelector(bridgeSelectors.getActiveYearId);
  const immutable = useImmutable();
  const deliveredSubmitId = useSelector(getDeliveredSubmitId);
  const openCalculation = useOpenCalculation();
  const legacyAfterSubmission = immutable && !taskContext;
  return (
    <PopupMenu
      className="qv-menu--header"
      label={t.open()}
      trigger={() => '⋯'}
      items={[
        Boolean(openCalculation && yearId) && { label: t.calculation(), onSelect: () => openCalculation!(yearId!) },
        !immutable && !task?.intro && { label: t.restart(), onSelect: confirmRestart },
        legacyAfterSubmission &&
          Boolean(yearId && deliveredSubmitId) && {
            label: t.downloadPdf(),
            onSelect: () => void downloadSubmittedPdf(yearId!, deliveredSubmitId!),
          },
        legacyAfterSubmission && {
          label: t.contactTaxOffice(),
          // The tax office's page leads to the year's page until it exists.
          onSelect: () => router.push(submissionSelectors.getPagePath(getState(), reachablePage('taxOffice'), yearId)),
        },
        { label: t.askForSupport(), onSelect: () => openSupportDialog() },
        { label: t.faq(), onSelect: () => openFAQDialog({ topic: 'chat-faq' }) },
      ]}
    />
  );
}
