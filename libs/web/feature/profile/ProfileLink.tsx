// The way into the profile area, for a signed-in account (anonymous ones have nothing to manage yet).
import { useTranslation } from '@quorvanta/util';
import { useIsAuthenticated } from '@quorvanta/feature/profile';
import { Button } from '@quorvanta/design-system';
import { useRouter } from '@quorvanta/web-hooks';

export function ProfileLink() {
  const t = useTranslation().Profile;
  const router = useRouter();
  if (!useIsAuthenticated()) return null;
  return (
    <Button priority="secondary" onClick={() => router.push('/profil')}>
      {t.profileSettingsTitle()}
    </Button>
  );
}
