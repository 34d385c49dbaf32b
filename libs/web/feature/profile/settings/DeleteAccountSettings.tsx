// Deleting an account with password, or one not yet confirmed (no password needed then).
import { useState, type FormEvent } from 'react';
import { getRequestForType, usePipeline } from '@quorvanta/api';
import { useTranslation } from '@quorvanta/util';
import { Button, InfoBox, TextField } from '@quorvanta/design-system';
import { useRouter, useTextInputAttributes } from '@quorvanta/web-hooks';
import { useDeleteAccountData } from './flows';
import { ErrorBox, ProfileScreen } from './parts';

const passwordRequest = getRequestForType('password');

export function DeleteAccountSettings() {
  const t = useTranslation().DeleteAccount;
  const router = useRouter();
  const deletion = useDeleteAccountData();
  const password = usePipeline({ request: passwordRequest, initialValue: '' });
  const [showErrors, setShowErrors] = useState(false);
  const passwordField = useTextInputAttributes(password.valid, showErrors);

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (!deletion.pending && !password.valid) {
      setShowErrors(true);
      return;
    }
    if (await deletion.submit(String(password.submitValue ?? ''))) router.replace('/willkommen');
  }

  return (
    <ProfileScreen title={t.headline()}>
      <p>{t.description()}</p>
      {deletion.dataWarning ? (
        <InfoBox variant="warning" headline={t.deleteAccountHelpTitle()}>
          {t.dataStoringDescription()}
        </InfoBox>
      ) : null}
      {deletion.paymentPending ? <InfoBox variant="danger">{t.paymentPendingErrorDescription()}</InfoBox> : null}
      <form className="qv-profile-form" onSubmit={submit} noValidate>
        {deletion.pending ? null : (
          <TextField
            label={t.password()}
            type="password"
            autoComplete="current-password"
            value={String(password.value ?? '')}
            onChange={(event) => {
              password.setValue(event.target.value);
              deletion.setError(undefined);
            }}
            onBlur={passwordField.setTouched}
            error={passwordField.invalid ? password.errors[0] : undefined}
          />
        )}
        <ErrorBox error={deletion.error} />
        <Button type="submit" variant="danger" loading={deletion.busy}>
          {t.submit()}
        </Button>
      </form>
    </ProfileScreen>
  );
}
