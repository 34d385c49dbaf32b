// The address of an account with password (changed once the new address is confirmed), or of an
// account not yet confirmed (replaced at once, the activation mail goes to the new address).
import { useState, type FormEvent } from 'react';
import { getRequestForType, usePipeline } from '@quorvanta/api';
import { getTranslation, useTranslation } from '@quorvanta/util';
import {
  resendActivationLink,
  ServerPasswordError,
  updateEmail,
  updateEmailPending,
  useUser,
} from '@quorvanta/feature/profile';
import { Button, InfoBox, TextField } from '@quorvanta/design-system';
import { toast } from '@quorvanta/web-util';
import { useTextInputAttributes } from '@quorvanta/web-hooks';
import { ErrorBox, ProfileScreen } from './parts';
import { useAccountAction } from './useAccountAction';

/** The toast follows the form's own success message by a moment. */
const EMAIL_TOAST_DELAY_MS = 200;

const emailRequest = getRequestForType('email');
const passwordRequest = getRequestForType('password');

export function EmailSettings() {
  const t = useTranslation().Email;
  const user = useUser();
  const pending = user.state === 'pending';
  const email = usePipeline({ request: emailRequest, initialValue: '' });
  const password = usePipeline({ request: passwordRequest, initialValue: '' });
  const [showErrors, setShowErrors] = useState(false);
  const emailField = useTextInputAttributes(email.valid, showErrors);
  const passwordField = useTextInputAttributes(password.valid, showErrors);
  const change = useAccountAction(t.headline(), (error) =>
    error instanceof ServerPasswordError ? getTranslation().Email.wrongPW() : undefined,
  );
  const resend = useAccountAction(t.headline());

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (change.busy) return;
    if (!email.valid || (!pending && !password.valid)) {
      setShowErrors(true);
      return;
    }
    const checked = await email.validation;
    if (checked && !checked.valid) {
      setShowErrors(true);
      return;
    }
    const address = String(email.submitValue);
    const done = await change.run(() =>
      pending ? updateEmailPending(address) : updateEmail(address, String(password.submitValue)),
    );
    if (!done) return;
    setTimeout(() => {
      const texts = getTranslation().Email;
      toast.success(pending ? texts.newActivationMailSent() : texts.mailChangeSuccessful());
    }, EMAIL_TOAST_DELAY_MS);
  }

  return (
    <ProfileScreen title={t.headline()}>
      <dl className="qv-profile-facts">
        <dt>{t.current()}</dt>
        <dd>{user.email}</dd>
      </dl>
      {user.newEmail && !pending ? (
        <InfoBox variant="warning">{t.waitingForConfirmation({ email: user.newEmail })}</InfoBox>
      ) : null}
      <InfoBox variant="info">{pending ? t.pendingInfo() : t.linkInfoText()}</InfoBox>
      <form className="qv-profile-form" onSubmit={submit} noValidate>
        <TextField
          label={t.newEmail()}
          type="email"
          autoComplete="email"
          value={String(email.value ?? '')}
          onChange={(event) => email.setValue(event.target.value)}
          onBlur={emailField.setTouched}
          error={emailField.invalid ? email.errors[0] : undefined}
        />
        {pending ? null : (
          <TextField
            label={t.password()}
            type="password"
            autoComplete="current-password"
            value={String(password.value ?? '')}
            onChange={(event) => password.setValue(event.target.value)}
            onBlur={passwordField.setTouched}
            error={passwordField.invalid ? password.errors[0] : undefined}
          />
        )}
        <ErrorBox error={change.error} />
        <Button type="submit" loading={change.busy || email.pending}>
          {pending ? t.submitPending() : t.submit()}
        </Button>
      </form>
      {pending ? (
        <>
          <ErrorBox error={resend.error} />
          <Button
            priority="secondary"
            loading={resend.busy}
            onClick={async () => {
              if (await resend.run(() => resendActivationLink()))
                toast.success(getTranslation().Email.newActivationMailSent());
            }}
          >
            {t.resendActivation()}
          </Button>
        </>
      ) : null}
    </ProfileScreen>
  );
}
