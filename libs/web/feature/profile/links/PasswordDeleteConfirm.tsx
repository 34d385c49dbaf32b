// The link that removes the password: the account signs in with mailed codes from then on.
import { getTranslation, useTranslation } from '@quorvanta/util';
import { deletePassword, ServerValidationError } from '@quorvanta/feature/profile';
import { Button, InfoBox, Spinner } from '@quorvanta/design-system';
import { useRouter } from '@quorvanta/web-hooks';
import { useOncePerPageLoad } from '../useOncePerPageLoad';
import { LinkDialog, useLinkCode } from './LinkDialog';

type Outcome = { deleted: true } | { deleted: false; message: string };

async function removePassword(code: string): Promise<Outcome> {
  try {
    await deletePassword(code);
    return { deleted: true };
  } catch (error) {
    const message =
      error instanceof ServerValidationError
        ? error.message
        : getTranslation().deepLinkingModule.errorDeletingPassword();
    return { deleted: false, message };
  }
}

export function PasswordDeleteConfirm() {
  const t = useTranslation().deepLinkingModule;
  const router = useRouter();
  const code = useLinkCode();
  const outcome = useOncePerPageLoad('password-delete', code ? () => removePassword(code) : undefined);
  const failure = code ? (outcome && !outcome.deleted ? outcome.message : undefined) : t.confirmationNotFound();
  return (
    <LinkDialog title={t.passwordDeleteTitle()}>
      {outcome === undefined && code ? <Spinner /> : null}
      {outcome?.deleted ? (
        <InfoBox variant="success" headline={t.passwordDeleted()}>
          {t.passwordDeletedDescription()}
        </InfoBox>
      ) : null}
      {failure ? <InfoBox variant="danger">{failure}</InfoBox> : null}
      {outcome || failure ? <Button onClick={() => router.replace('/')}>{t.back()}</Button> : null}
    </LinkDialog>
  );
}
