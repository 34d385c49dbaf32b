// The link to set a first password ("set" true) or to replace a forgotten one.
import { useState, type FormEvent } from 'react';
import { useTranslation } from '@quorvanta/util';
import { Button, InfoBox } from '@quorvanta/design-system';
import { useRouter } from '@quorvanta/web-hooks';
import { useSetPasswordData } from '../settings/flows';
import { ErrorBox, PasswordPairFields, StepProgress, usePasswordPair } from '../settings/parts';
import { LinkDialog, useLinkCode } from './LinkDialog';

export function PasswordConfirm() {
  const t = useTranslation().SetPassword;
  const router = useRouter();
  const code = useLinkCode();
  const firstPassword = router.query.get('set') === 'true';
  const flow = useSetPasswordData('providePassword');
  const pair = usePasswordPair();
  const [showErrors, setShowErrors] = useState(false);

  function submit(event: FormEvent) {
    event.preventDefault();
    if (!pair.valid) {
      setShowErrors(true);
      return;
    }
    if (code) void flow.providePassword(code, pair.value);
  }

  return (
    <LinkDialog title={firstPassword ? t.headline() : t.headlineReset()}>
      <StepProgress progress={flow.progress} total={flow.total} />
      {!code ? <InfoBox variant="danger">{t.confirmationNotFound()}</InfoBox> : null}
      {code && flow.step === 'providePassword' ? (
        <form className="qv-profile-form" onSubmit={submit} noValidate>
          <PasswordPairFields
            pair={pair}
            showErrors={showErrors}
            labels={{ password: t.newPassword(), repetition: t.repeatPassword() }}
            onEdit={() => flow.setError(undefined)}
          />
          <ErrorBox error={flow.error} />
          <Button type="submit" loading={flow.busy}>
            {t.submit()}
          </Button>
        </form>
      ) : null}
      {flow.step === 'done' ? (
        <>
          <InfoBox variant="success">{firstPassword ? t.passwordSet() : t.passwordChanged()}</InfoBox>
          <Button onClick={() => router.replace(firstPassword ? '/' : '/anmelden')}>
            {firstPassword ? t.toHome() : t.toLogin()}
          </Button>
        </>
      ) : null}
    </LinkDialog>
  );
}
