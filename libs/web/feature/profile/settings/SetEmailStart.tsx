// A code-only account changes its address: the first step mails a link to the current address.
import { useTranslation } from '@quorvanta/util';
import { useUser } from '@quorvanta/feature/profile';
import { Button, InfoBox } from '@quorvanta/design-system';
import { useSetEmailData } from './flows';
import { ErrorBox, ProfileScreen, StepProgress } from './parts';

export function SetEmailStart() {
  const t = useTranslation().SetEmail;
  const { email } = useUser();
  const flow = useSetEmailData('start');
  return (
    <ProfileScreen title={t.headline()}>
      <StepProgress progress={flow.progress} total={flow.total} />
      {flow.step === 'start' ? (
        <>
          <p>{t.info({ email })}</p>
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
