// A code-only account changes its address or sets a password: the first step mails a link to its
// current address. Both start screens have the same shape and differ only in texts and flow.
import { useTranslation } from '@quorvanta/util';
import { useUser } from '@quorvanta/feature/profile';
import { Button, InfoBox } from '@quorvanta/design-system';
import { useSetEmailData, useSetPasswordData } from './flows';
import { ErrorBox, ProfileScreen, StepProgress } from './parts';

interface StartFlow {
  progress: number;
  total: number;
  step: string;
  error?: Parameters<typeof ErrorBox>[0]['error'];
  busy: boolean;
  start(): Promise<unknown>;
}

function MailedLinkStart({
  headline,
  info,
  start,
  success,
  flow,
}: {
  headline: string;
  info: string;
  start: string;
  success: string;
  flow: StartFlow;
}) {
  return (
    <ProfileScreen title={headline}>
      <StepProgress progress={flow.progress} total={flow.total} />
      {flow.step === 'start' ? (
        <>
          <p>{info}</p>
          <ErrorBox error={flow.error} />
          <Button loading={flow.busy} onClick={() => void flow.start()}>
            {start}
          </Button>
        </>
      ) : (
        <InfoBox variant="success">{success}</InfoBox>
      )}
    </ProfileScreen>
  );
}

export function SetEmailStart() {
  const t = useTranslation().SetEmail;
  const { email } = useUser();
  const flow = useSetEmailData('start');
  return (
    <MailedLinkStart
      headline={t.headline()}
      info={t.info({ email })}
      start={t.start()}
      success={t.success({ email })}
      flow={flow}
    />
  );
}

export function SetPasswordStart() {
  const t = useTranslation().SetPassword;
  const { email } = useUser();
  const flow = useSetPasswordData('start');
  return (
    <MailedLinkStart
      headline={t.headline()}
      info={t.infoStart({ email })}
      start={t.start()}
      success={t.success({ email })}
      flow={flow}
    />
  );
}
