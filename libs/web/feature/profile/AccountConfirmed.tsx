// Shown after the account's address was confirmed by the mailed link.
import { useTranslation } from '@quorvanta/util';
import { Button } from '@quorvanta/design-system';
import { useRouter } from '@quorvanta/web-hooks';
import './profile.css';

export function AccountConfirmed() {
  const t = useTranslation().ConfirmMail;
  const router = useRouter();
  const name = router.query.get('name') ?? '';
  return (
    <main className="qv-brand-screen qv-welcome">
      <div className="qv-screen__card qv-sign-in__card">
        <span className="qv-welcome__bot" data-waving="true" aria-hidden="true">
          🎉
        </span>
        <h1>{t.welcomeUser({ name })}</h1>
        <p>{t.emailConfirmedDescriptionWithoutLink()}</p>
        <Button onClick={() => router.push('/')}>{t.startNow()}</Button>
      </div>
    </main>
  );
}
