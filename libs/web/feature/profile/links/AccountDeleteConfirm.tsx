// The link that confirms the deletion of a code-only account.
import { useTranslation } from '@quorvanta/util';
import { Button, InfoBox } from '@quorvanta/design-system';
import { useRouter } from '@quorvanta/web-hooks';
import { useDeleteAccountConfirmData } from '../settings/flows';
import { ErrorBox, StepProgress } from '../settings/parts';
import { LinkDialog, useLinkCode } from './LinkDialog';

export function AccountDeleteConfirm() {
  const t = useTranslation().DeleteAccountConfirm;
  const router = useRouter();
  const code = useLinkCode();
  const flow = useDeleteAccountConfirmData('provideConfirmation');
  return (
    <LinkDialog title={t.headline()}>
      <StepProgress progress={flow.progress} total={flow.total} />
      {!code ? <InfoBox variant="danger">{t.confirmationNotFoundError()}</InfoBox> : null}
      {code && flow.step === 'provideConfirmation' ? (
        <>
          <p>{t.confirmDescription()}</p>
          {flow.dataWarning ? <InfoBox variant="warning">{t.dataStoringDescription()}</InfoBox> : null}
          <ErrorBox error={flow.error} />
          <Button variant="danger" loading={flow.busy} onClick={() => void flow.confirm(code)}>
            {t.headline()}
          </Button>
        </>
      ) : null}
      {flow.step === 'done' ? (
        <>
          <InfoBox variant="success" headline={t.accountDeleted()}>
            {t.accountDeletedDescription()}
          </InfoBox>
          <Button onClick={() => router.replace('/')}>{t.toHome()}</Button>
        </>
      ) : null}
    </LinkDialog>
  );
}
