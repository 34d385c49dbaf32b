// First and last name. A failed save keeps what was typed and says so.
import { useState, type FormEvent } from 'react';
import { BadRequestError, errorCode, getRequestForType, usePipeline } from '@quorvanta/api';
import { getTranslation, useTranslation } from '@quorvanta/util';
import { updateUser, useUser } from '@quorvanta/feature/profile';
import { Button, TextField } from '@quorvanta/design-system';
import { toast } from '@quorvanta/web-util';
import { useTextInputAttributes } from '@quorvanta/web-hooks';
import { ErrorBox, ProfileScreen } from './parts';
import { useAccountAction } from './useAccountAction';

const forenameRequest = getRequestForType('forename');
const surnameRequest = getRequestForType('surname');

export function NameSettings() {
  const t = useTranslation().ChangeProfile;
  const user = useUser();
  const forename = usePipeline({ request: forenameRequest, initialValue: user.forename });
  const surname = usePipeline({ request: surnameRequest, initialValue: user.surname });
  const [showErrors, setShowErrors] = useState(false);
  const forenameField = useTextInputAttributes(forename.valid, showErrors);
  const surnameField = useTextInputAttributes(surname.valid, showErrors);
  const save = useAccountAction(t.headline(), (error) => {
    if (error instanceof BadRequestError) return error.message;
    // A missing connection and too many requests have texts of their own.
    if (errorCode(error) === 408 || errorCode(error) === 429) return undefined;
    return getTranslation().ChangeProfile.error();
  });

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (!forename.valid || !surname.valid) {
      setShowErrors(true);
      return;
    }
    const changed = await save.run(() =>
      updateUser({ forename: String(forename.submitValue), surname: String(surname.submitValue) }),
    );
    if (changed) toast.success(getTranslation().ChangeProfile.success());
  }

  return (
    <ProfileScreen title={t.headline()}>
      <form className="qv-profile-form" onSubmit={submit} noValidate>
        <TextField
          label={t.forename()}
          autoComplete="given-name"
          value={String(forename.value ?? '')}
          onChange={(event) => forename.setValue(event.target.value)}
          onBlur={forenameField.setTouched}
          error={forenameField.invalid ? forename.errors[0] : undefined}
        />
        <TextField
          label={t.surname()}
          autoComplete="family-name"
          value={String(surname.value ?? '')}
          onChange={(event) => surname.setValue(event.target.value)}
          onBlur={surnameField.setTouched}
          error={surnameField.invalid ? surname.errors[0] : undefined}
        />
        <ErrorBox error={save.error} />
        <Button type="submit" loading={save.busy}>
          {t.save()}
        </Button>
      </form>
    </ProfileScreen>
  );
}
