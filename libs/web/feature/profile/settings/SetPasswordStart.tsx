// A code-only account sets a password: the first step mails a link to its address.
import { useTranslation } from '@quorvanta/util';
import { useUser } from '@quorvanta/feature/profile';
import { Button, InfoBox } from '@quorvanta/design-system';
import { useSetPasswordData } from './flows';
import { ErrorBox, ProfileScreen, StepProgress } from './parts';

export function SetPasswordStart() {
  const t = useTranslation().SetPassword;
  const { email } = useUser();
  const flow = useSetPasswordData('start');
  return (
    <ProfileScreen title={t.headline()}>
      <StepProgress progress={flow.progress} total={flow.total} />
      {flow.step === 'start' ? (
        <>
          <p>{t.infoStart({ email })}</p>
          <ErrorBox error={flow.error} />
          <Button loading={flow.busy} onClick={() => void flow.start()}>
            {t.start()}
          </Button>
        </>
      ) : (
        <InfoBox variant="success">{t.success({ email })}</InfoBox>
      )}
    </ProfileScreen>
  );
}
