// A code-only account is deleted through a mailed link; the first step sends it.
import { useTranslation } from '@quorvanta/util';
import { useUser } from '@quorvanta/feature/profile';
import { Button, InfoBox } from '@quorvanta/design-system';
import { useDeleteAccountConfirmData } from './flows';
import { ErrorBox, ProfileScreen, StepProgress } from './parts';

export function DeleteAccountStart() {
  const t = useTranslation().DeleteAccountConfirm;
  const { email } = useUser();
  const flow = useDeleteAccountConfirmData('start');
  return (
    <ProfileScreen title={t.headline()}>
      <StepProgress progress={flow.progress} total={flow.total} />
      {flow.step === 'start' ? (
        <>
          <p>{t.description({ email })}</p>
          <InfoBox variant="warning">{t.info()}</InfoBox>
          <ErrorBox error={flow.error} />
          <Button variant="danger" loading={flow.busy} onClick={() => void flow.start()}>
            {t.start()}
          </Button>
        </>
      ) : (
        <InfoBox variant="success" headline={t.success()}>
          {t.successDescription({ email })}
        </InfoBox>
      )}
    </ProfileScreen>
  );
}
