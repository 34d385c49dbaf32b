// The confirmation link mailed to a new address: confirms it once and tells how that went.
import { useTranslation } from '@quorvanta/util';
import { confirmEmail, ServerValidationError } from '@quorvanta/feature/profile';
import { Button, InfoBox, Spinner } from '@quorvanta/design-system';
import { useRouter } from '@quorvanta/web-hooks';
import { LinkDialog, useLinkCode } from './links/LinkDialog';
import { useOncePerPageLoad } from './useOncePerPageLoad';

type Outcome = { confirmed: true } | { confirmed: false; message: string };

async function confirm(code: string, fallback: string): Promise<Outcome> {
  try {
    await confirmEmail(code);
    return { confirmed: true };
  } catch (error) {
    return { confirmed: false, message: error instanceof ServerValidationError ? error.message : fallback };
  }
}

export function EmailConfirm() {
  const t = useTranslation().deepLinkingModule;
  const router = useRouter();
  const code = useLinkCode();
  const outcome = useOncePerPageLoad('email-confirm', code ? () => confirm(code, t.errorConfirmingEmail()) : undefined);
  const toHome = () => router.replace('/');
  const failure = code ? (outcome && !outcome.confirmed ? outcome.message : undefined) : t.confirmationNotFound();
  return (
    <LinkDialog title={t.emailConfirmation()}>
      {outcome === undefined && code ? <Spinner /> : null}
      {outcome?.confirmed ? <InfoBox variant="success">{t.emailConfirmed()}</InfoBox> : null}
      {failure ? <InfoBox variant="danger">{failure}</InfoBox> : null}
      {outcome || failure ? <Button onClick={toHome}>{outcome?.confirmed ? t.continue() : t.back()}</Button> : null}
    </LinkDialog>
  );
}
