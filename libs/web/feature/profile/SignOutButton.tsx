// Signs out and leads to the welcome screen; other windows follow through the broadcast channel.
import { useState } from 'react';
import { useTranslation } from '@quorvanta/util';
import { logout, useUserId } from '@quorvanta/feature/profile';
import { Button } from '@quorvanta/design-system';
import { useRouter } from '@quorvanta/web-hooks';

export function SignOutButton() {
  const t = useTranslation().Login;
  const router = useRouter();
  const [busy, setBusy] = useState(false);
  if (!useUserId()) return null;
  return (
    <Button
      priority="secondary"
      loading={busy}
      onClick={async () => {
        setBusy(true);
        try {
          await logout();
        } finally {
          setBusy(false);
          router.replace('/willkommen');
        }
      }}
    >
      {t.signOut()}
    </Button>
  );
}
