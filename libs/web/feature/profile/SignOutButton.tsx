// Signs out after a confirmation and leads to the welcome screen; other windows follow through the
// broadcast channel. An account whose address is not confirmed yet could not sign in again, so its
// confirmation warns in danger style.
import { useState } from 'react';
import { getTranslation, useTranslation } from '@quorvanta/util';
import { logout, useUser } from '@quorvanta/feature/profile';
import { Button } from '@quorvanta/design-system';
import { showAlert } from '@quorvanta/web-util';
import { useRouter } from '@quorvanta/web-hooks';

export function SignOutButton() {
  const t = useTranslation().Login;
  const router = useRouter();
  const user = useUser();
  const [busy, setBusy] = useState(false);
  if (!user.id) return null;

  async function signOut() {
    setBusy(true);
    try {
      await logout();
    } finally {
      setBusy(false);
      router.replace('/willkommen');
    }
  }

  function confirm() {
    const texts = getTranslation().Profile;
    const onSubmit = () => void signOut();
    if (user.state === 'pending')
      showAlert({
        headline: texts.logoutAlertHeadline(),
        description: texts.logoutAlertDescription(),
        submitText: texts.logoutSubmitText(),
        cancelText: texts.logoutCancelText(),
        danger: true,
        onSubmit,
      });
    else
      showAlert({
        headline: texts.logoutAlertQuestion(),
        submitText: texts.logoutAlertYes(),
        cancelText: texts.logoutCancelText(),
        onSubmit,
      });
  }

  return (
    <Button priority="secondary" loading={busy} onClick={confirm}>
      {t.signOut()}
    </Button>
  );
}
