// The sign-in link of a mailed one-time code: signs in here; when another window of the application
// is open, that one reloads signed in and this one keeps the message.
import { isTheOnlyTab, useTranslation } from '@quorvanta/util';
import { login } from '@quorvanta/feature/profile';
import { InfoBox, Spinner } from '@quorvanta/design-system';
import { useRouter } from '@quorvanta/web-hooks';
import { useOncePerPageLoad } from './useOncePerPageLoad';
import './profile.css';

export function LoginConfirm() {
  const t = useTranslation().WebAutologin;
  const router = useRouter();
  const code = router.query.get('code');
  const email = router.query.get('email');
  const outcome = useOncePerPageLoad(
    'login-confirm',
    code && email
      ? async () => {
          const onlyWindow = (await isTheOnlyTab()) !== false;
          try {
            await login(email, code, true);
          } catch {
            return 'failed' as const;
          }
          if (onlyWindow) router.replace('/');
          return 'signedIn' as const;
        }
      : undefined,
  );
  return (
    <main className="qv-brand-screen">
      <div className="qv-screen__card qv-sign-in__card">
        {outcome === undefined && code && email ? <Spinner /> : null}
        {outcome === 'signedIn' ? (
          <InfoBox variant="success" headline={t.successTitle()}>
            {t.success()}
          </InfoBox>
        ) : null}
        {outcome === 'failed' || !code || !email ? (
          <InfoBox variant="danger" headline={t.errorTitle()}>
            {t.error()}
          </InfoBox>
        ) : null}
      </div>
    </main>
  );
}
