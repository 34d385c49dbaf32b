// The notification boxes this client draws.
import { useState } from 'react';
import { getLoggingProvider, useTranslation } from '@quorvanta/util';
import { resendActivationLink } from '@quorvanta/feature/profile';
import { Button, ContentDialog, InfoBox, Markdown, escapeMarkdown } from '@quorvanta/design-system';
import { showDialog } from '@quorvanta/web-util';

/** The spinner stays at least this long, so the press is seen to do something. */
export const RESEND_MIN_SPINNER_MS = 1000;

export function EmailConfirmationNotification({ email }: { email: string }) {
  const t = useTranslation().ConfirmEmail;
  const [sending, setSending] = useState(false);
  const [sent, setSent] = useState(false);
  const address = escapeMarkdown(email);

  async function resend() {
    setSending(true);
    try {
      await Promise.all([resendActivationLink(), new Promise((resolve) => setTimeout(resolve, RESEND_MIN_SPINNER_MS))]);
      setSent(true);
    } catch (error) {
      getLoggingProvider().logMessage('Resend Activation Link failed', {
        type: 'debug',
        data: { error: String(error) },
      });
    } finally {
      setSending(false);
    }
  }

  return (
    <div className="qv-notification">
      <p className="qv-notification__email">{email}</p>
      <InfoBox
        variant="warning"
        headline={t.confirmEmail()}
        append={
          sent ? null : (
            <Button priority="secondary" size="small" loading={sending} onClick={() => void resend()}>
              {t.sendLinkAgain()}
            </Button>
          )
        }
      >
        <Markdown inline source={sent ? t.emailSent({ email: address }) : t.pleaseConfirmEmail({ email: address })} />
      </InfoBox>
    </div>
  );
}

function PasswordlessInfoDialog() {
  const t = useTranslation().PasswordlessInfo;
  return (
    <ContentDialog title={t.title()} titleStyle="brand" autoFocus>
      <Markdown source={t.description()} />
    </ContentDialog>
  );
}

export function PasswordlessNotification({ onDismiss }: { onDismiss: () => void }) {
  const t = useTranslation().NotificationsRenderer;
  return (
    <InfoBox
      variant="brand"
      icon="🔑"
      headline={t.passwordlessHeadline()}
      navigatable
      onPress={() => void showDialog(<PasswordlessInfoDialog />)}
      dismissable
      onCancel={onDismiss}
    >
      {t.passwordlessDescription()}
    </InfoBox>
  );
}

/** A failed payment of a year, or an open one that can be paid now; both open the year. */
export function PaymentNotification({
  kind,
  taxYear,
  onOpen,
}: {
  kind: 'paymentFailed' | 'paymentReady';
  taxYear: number;
  onOpen: () => void;
}) {
  const t = useTranslation().NotificationsRenderer;
  const failed = kind === 'paymentFailed';
  return (
    <InfoBox
      variant={failed ? 'danger' : 'warning'}
      icon={failed ? '⚠️' : '💶'}
      headline={failed ? t.paymentFailedHeadline() : t.paymentReadyHeadline()}
      navigatable
      onPress={onOpen}
    >
      {failed ? t.paymentFailedDescription(taxYear) : t.paymentReadyDescription(taxYear)}
    </InfoBox>
  );
}
