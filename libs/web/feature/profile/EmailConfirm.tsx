// The confirmation link mailed to a new address: confirms it once and tells how that went.
import { Api, errorCode } from '@quorvanta/api';
import { getTranslation, useTranslation } from '@quorvanta/util';
import { refetchUser } from '@quorvanta/feature/profile';
import { Button, ContentDialog, InfoBox, Spinner } from '@quorvanta/design-system';
import { useRouter } from '@quorvanta/web-hooks';
import { useOncePerPageLoad } from './useOncePerPageLoad';

type Outcome = { confirmed: true } | { confirmed: false; message: string };

/** The screen text for a failed confirmation, by the back end's status. */
export function confirmationFailureText(error: unknown): string {
  const t = getTranslation().deepLinkingModule;
  switch (errorCode(error)) {
    case 409:
      return t.emailAlreadyInUse();
    case 410:
      return t.confirmationTimedOut();
    case 428:
      return t.confirmationNotFound();
    default:
      return t.errorConfirmingEmail();
  }
}

async function confirm(code: string): Promise<Outcome> {
  let outcome: Outcome;
  try {
    await Api.confirmEmail(code);
    outcome = { confirmed: true };
  } catch (error) {
    outcome = { confirmed: false, message: confirmationFailureText(error) };
  }
  void refetchUser().catch(() => undefined);
  return outcome;
}

export function EmailConfirm() {
  const t = useTranslation().deepLinkingModule;
  const router = useRouter();
  const code = router.query.get('code') ?? router.query.get('id');
  const outcome = useOncePerPageLoad('email-confirm', code ? () => confirm(code) : undefined);
  const toHome = () => router.replace('/');
  const failure = code ? (outcome && !outcome.confirmed ? outcome.message : undefined) : t.confirmationNotFound();
  return (
    <main className="qv-brand-screen">
      <ContentDialog title={t.emailConfirmation()} onClose={toHome} preventAccidentalClose autoFocus>
        {outcome === undefined && code ? <Spinner /> : null}
        {outcome?.confirmed ? <InfoBox variant="success">{t.emailConfirmed()}</InfoBox> : null}
        {failure ? (
          <>
            <InfoBox variant="danger">{failure}</InfoBox>
            <Button onClick={toHome}>{t.back()}</Button>
          </>
        ) : null}
      </ContentDialog>
    </main>
  );
}
