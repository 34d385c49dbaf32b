// All questions of the year are answered: what comes next, the e-mail address that must be confirmed
// before sending, and the way into the review.
import { useEffect, useRef, useState } from 'react';
import { getLoggingProvider, useTranslation } from '@quorvanta/util';
import { refetchUser, resendActivationLink, useUser } from '@quorvanta/feature/profile';
import {
  plausibilityCheck,
  usePlausibilityCheckEnabled,
  useYearReadyForSubmission,
} from '@quorvanta/feature/submission';
import { useYear } from '@quorvanta/feature/years';
import { Button, InfoBox, Markdown, escapeMarkdown } from '@quorvanta/design-system';
import { toast } from '@quorvanta/web-util';
import { useRouter } from '@quorvanta/web-hooks';
import { SubmissionFrame } from './SubmissionFrame';
import { useFlowRoute } from './useFlowRoute';

const RESEND_MIN_MS = 1_000;

function EmailConfirmation({ email }: { email: string }) {
  const t = useTranslation().ConfirmEmail;
  const done = useTranslation().QuestionsDone;
  const router = useRouter();
  const [sending, setSending] = useState(false);
  const [sent, setSent] = useState(false);
  const address = escapeMarkdown(email);
  const resend = async () => {
    setSending(true);
    try {
      await Promise.all([resendActivationLink(), new Promise((resolve) => setTimeout(resolve, RESEND_MIN_MS))]);
      setSent(true);
      toast.success(done.sentLinkAgain());
    } catch (error) {
      getLoggingProvider().logException(error, { type: 'error' });
    } finally {
      setSending(false);
    }
  };
  return (
    <div className="qv-flow__confirm">
      <button type="button" className="qv-flow__email" onClick={() => router.push('/profil/email')}>
        {email}
      </button>
      <InfoBox variant="warning" headline={sent ? undefined : t.confirmEmail()}>
        <Markdown source={sent ? t.emailSent({ email: address }) : t.pleaseConfirmEmail({ email: address })} />
        {sent ? null : (
          <Button priority="tertiary" variant="warning" loading={sending} onClick={() => void resend()}>
            {t.sendLinkAgain()}
          </Button>
        )}
      </InfoBox>
    </div>
  );
}

export function FlowDoneScreen() {
  const route = useFlowRoute('flowDone');
  const t = useTranslation().QuestionsDone;
  const router = useRouter();
  const year = useYear(route.yearId);
  const user = useUser();
  const checkEnabled = usePlausibilityCheckEnabled();
  const ready = useYearReadyForSubmission(route.yearId);
  const modern = year !== undefined && !year.legacy;
  const confirmed = user.state !== 'pending';
  const [checking, setChecking] = useState(false);

  // The quick check starts here already, so that its result is there on the review screen.
  useEffect(() => {
    if (route.allowed && checkEnabled && modern && route.yearId) void plausibilityCheck(route.yearId);
  }, [route.allowed, checkEnabled, modern, route.yearId]);

  const reloadedOnce = useRef(false);
  useEffect(() => {
    if (!route.allowed || confirmed || reloadedOnce.current) return;
    reloadedOnce.current = true;
    refetchUser().catch((error: unknown) => getLoggingProvider().logException(error));
  }, [route.allowed, confirmed]);

  const checkAgain = async () => {
    setChecking(true);
    await refetchUser().catch((error: unknown) => getLoggingProvider().logException(error));
    setChecking(false);
  };

  return (
    <SubmissionFrame
      yearId={route.yearId}
      title={t.allQuestionsAnswered()}
      brand
      back={route.pathOf('year')}
      step={1}
      ready={route.allowed}
    >
      <h2 className="qv-flow__headline">{`${t.allQuestionsAnswered().replace('\n', ' ')} 😃`}</h2>
      <ol className="qv-flow__todo">
        <li>
          <span aria-hidden="true">🏁</span>
          <span>
            <strong>{t.finishTaxDeclaration()}</strong>
            <Markdown source={t.finishTaxDeclarationDescription({ year: year?.year ?? 0 })} />
          </span>
        </li>
        <li>
          <span aria-hidden="true">🚀</span>
          <span>
            <strong>{t.sendTaxDeclaration()}</strong>
            <Markdown source={t.sendTaxDeclarationDescription({ year: year?.year ?? 0 })} />
          </span>
        </li>
      </ol>
      {confirmed ? (
        <div className="qv-flow__actions">
          <Button
            disabled={!ready}
            onClick={() => router.push(route.pathOf(checkEnabled && modern ? 'check' : 'preview'))}
          >
            {t.startCheck()}
          </Button>
        </div>
      ) : (
        <>
          <p className="qv-flow__error">{t.emailNotConfirmedYet()}</p>
          <EmailConfirmation email={user.email ?? ''} />
          <div className="qv-flow__actions">
            <Button loading={checking} onClick={() => void checkAgain()}>
              {t.checkActivationAgain()}
            </Button>
          </div>
        </>
      )}
    </SubmissionFrame>
  );
}
