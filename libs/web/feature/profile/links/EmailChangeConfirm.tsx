// The link mailed to the old address of a code-only account: the user names the new address, which
// then gets a confirmation link of its own.
import { useState, type FormEvent } from 'react';
import { getRequestForType, usePipeline } from '@quorvanta/api';
import { useTranslation } from '@quorvanta/util';
import { useIsAuthenticated, useUser } from '@quorvanta/feature/profile';
import { Button, InfoBox, TextField } from '@quorvanta/design-system';
import { useTextInputAttributes } from '@quorvanta/web-hooks';
import { useSetEmailData } from '../settings/flows';
import { ErrorBox, StepProgress } from '../settings/parts';
import { LinkDialog, useLinkCode } from './LinkDialog';

// The link may be opened signed out, where the server check cannot run; the back end checks the address.
const emailRequest = getRequestForType('email', { checkType: undefined });

export function EmailChangeConfirm() {
  const t = useTranslation().SetEmail;
  const code = useLinkCode();
  const user = useUser();
  const signedIn = useIsAuthenticated();
  const flow = useSetEmailData('provideNewEmail');
  const email = usePipeline({ request: emailRequest, initialValue: '' });
  const [showErrors, setShowErrors] = useState(false);
  const field = useTextInputAttributes(email.valid, showErrors);
  const address = String(email.submitValue ?? '');

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (flow.busy || !code) return;
    if (!email.valid) {
      setShowErrors(true);
      return;
    }
    await flow.provideNewEmail(code, address);
  }

  return (
    <LinkDialog title={t.headline()} allowAccidentalClose>
      <StepProgress progress={flow.progress} total={flow.total} />
      {signedIn && user.email ? <p className="qv-link-dialog__note">{t.currentEmail({ email: user.email })}</p> : null}
      {!code ? <InfoBox variant="danger">{t.confirmationNotFound()}</InfoBox> : null}
      {code && flow.step === 'provideNewEmail' ? (
        <form className="qv-profile-form" onSubmit={submit} noValidate>
          <TextField
            label={t.newEmail()}
            type="email"
            autoComplete="email"
            value={String(email.value ?? '')}
            onChange={(event) => {
              email.setValue(event.target.value);
              flow.setError(undefined);
            }}
            onBlur={field.setTouched}
            error={field.invalid ? email.errors[0] : undefined}
          />
          <ErrorBox error={flow.error} />
          <Button type="submit" loading={flow.busy}>
            {t.submit()}
          </Button>
        </form>
      ) : null}
      {flow.step === 'confirmNewEmail' ? <InfoBox variant="success">{t.success({ email: address })}</InfoBox> : null}
    </LinkDialog>
  );
}
