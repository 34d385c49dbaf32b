// Changing the password of an account that has one; code-only accounts are told where to set one.
import { useState, type FormEvent } from 'react';
import { getRequestForType, usePipeline } from '@quorvanta/api';
import { getTranslation, useTranslation } from '@quorvanta/util';
import { requestPasswordDeleteCode, ServerValidationError, useUser } from '@quorvanta/feature/profile';
import { Button, InfoBox, TextField, TextWithActions } from '@quorvanta/design-system';
import { showAlert, toast } from '@quorvanta/web-util';
import { useTextInputAttributes } from '@quorvanta/web-hooks';
import { usePasswordData } from './flows';
import { ErrorBox, PasswordPairFields, ProfileScreen, usePasswordPair } from './parts';

const passwordRequest = getRequestForType('password');

/** Offers to remove the password; the mailed link then switches the account to sign-in codes. */
function openLoginCodeInfo() {
  const t = getTranslation().Password;
  showAlert({
    headline: t.loginCodeTitle(),
    description: t.loginCodeDescription(),
    submitText: t.loginCodeSubmit(),
    cancelable: true,
    onSubmit: () => {
      requestPasswordDeleteCode()
        .then(() => toast.success(getTranslation().Password.loginCodeSent()))
        .catch((error: unknown) =>
          toast.error(
            error instanceof ServerValidationError
              ? error.message
              : getTranslation().deepLinkingModule.errorDeletingPassword(),
          ),
        );
    },
  });
}

export function PasswordSettings() {
  const t = useTranslation().Password;
  const { passwordSet } = useUser();
  const old = usePipeline({ request: passwordRequest, initialValue: '' });
  const pair = usePasswordPair();
  const [showErrors, setShowErrors] = useState(false);
  // A new key empties the fields' touched state after a change.
  const [formKey, setFormKey] = useState(0);
  const oldField = useTextInputAttributes(old.valid, showErrors);
  const change = usePasswordData();

  if (!passwordSet)
    return (
      <ProfileScreen title={t.headline()}>
        <InfoBox variant="info">{t.passwordNotSetInfo()}</InfoBox>
      </ProfileScreen>
    );

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (change.busy) return;
    if (!old.valid || !pair.valid) {
      setShowErrors(true);
      return;
    }
    if (!(await change.change(String(old.submitValue), pair.value))) return;
    toast.success(getTranslation().Password.passwordChanged());
    old.setValue('');
    pair.clear();
    setShowErrors(false);
    setFormKey((key) => key + 1);
    if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
  }

  return (
    <ProfileScreen title={t.headline()}>
      <form key={formKey} className="qv-profile-form" onSubmit={submit} noValidate>
        <TextField
          label={t.oldPassword()}
          type="password"
          autoComplete="current-password"
          value={String(old.value ?? '')}
          onChange={(event) => {
            old.setValue(event.target.value);
            change.setError(undefined);
          }}
          onBlur={oldField.setTouched}
          error={oldField.invalid ? old.errors[0] : undefined}
        />
        <PasswordPairFields
          pair={pair}
          showErrors={showErrors}
          labels={{ password: t.newPassword(), repetition: t.repeatPassword() }}
          onEdit={() => change.setError(undefined)}
        />
        <ErrorBox error={change.error} />
        <Button type="submit" loading={change.busy}>
          {t.submit()}
        </Button>
      </form>
      <p>
        <TextWithActions text={t.withPassword()} actions={{ logincode: openLoginCodeInfo }} />
      </p>
    </ProfileScreen>
  );
}
