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
        <svg className="qv-confirmed__mark" width="72" height="72" viewBox="0 0 72 72" aria-hidden="true">
          <circle cx="36" cy="36" r="34" fill="var(--qv-color-success-80)" />
          <path d="M22 37 L32 47 L51 27" stroke="white" strokeWidth="6" fill="none" strokeLinecap="round" />
        </svg>
        <h1>{t.welcomeUser({ name })}</h1>
        <p>{t.emailConfirmedDescriptionWithoutLink()}</p>
        <Button onClick={() => router.push('/')}>{t.startNow()}</Button>
      </div>
    </main>
  );
}
