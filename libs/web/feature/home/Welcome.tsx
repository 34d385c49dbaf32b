// The welcome screen of a visitor without an account: sign in, or start (anonymously) right away.
import { useEffect, useState } from 'react';
import { getTranslation, useTranslation } from '@quorvanta/util';
import { useUserId } from '@quorvanta/feature/profile';
import { Button, InfoBox } from '@quorvanta/design-system';
import { useDeepLinkAction, type DeepLinkAction } from '@quorvanta/feature/deeplinking';
import { toast } from '@quorvanta/web-util';
import { useRouter } from '@quorvanta/web-hooks';
import { LanguageMenu, useNotAuthenticatedRequired, useStartIntroduction } from '@quorvanta/web-feature/profile';
import { DevMenuButton } from '@quorvanta/web-feature/common';

export const HI_BUBBLE_DELAY_MS = 1000;

function BotFigure() {
  const t = useTranslation().SplashAnimation;
  const [greeting, setGreeting] = useState(false);
  const [waving, setWaving] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setGreeting(true), HI_BUBBLE_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);
  return (
    <button
      type="button"
      className="qv-welcome__bot"
      aria-label={t.hi()}
      data-waving={waving}
      onClick={() => setWaving(true)}
      onAnimationEnd={() => setWaving(false)}
    >
      <svg width="96" height="96" viewBox="0 0 96 96" aria-hidden="true">
        <line x1="48" y1="8" x2="48" y2="22" stroke="currentColor" strokeWidth="4" strokeLinecap="round" />
        <circle cx="48" cy="8" r="5" fill="currentColor" />
        <rect x="14" y="22" width="68" height="58" rx="22" fill="currentColor" />
        <circle cx="36" cy="50" r="7" fill="var(--qv-color-brand-80)" />
        <circle cx="60" cy="50" r="7" fill="var(--qv-color-brand-80)" />
        <path
          d="M36 66 Q48 74 60 66"
          stroke="var(--qv-color-brand-80)"
          strokeWidth="4"
          fill="none"
          strokeLinecap="round"
        />
      </svg>
      {greeting ? (
        <span className="qv-welcome__hi" aria-hidden="true">
          {t.hi()}
        </span>
      ) : null}
    </button>
  );
}

/** What happens after the sign-in with the link that waits for it. */
export function pendingLinkText(
  action: Pick<DeepLinkAction, 'action' | 'removeOn' | 'payload'>,
  t: ReturnType<typeof getTranslation>['WelcomeInfo'],
): string {
  if (action.action === 'invite') {
    const sender = action.payload.sendername;
    return `${sender ? t.inviteWithName({ sendername: sender }) : t.inviteNoName()} 🎁`;
  }
  if (action.action === 'coupon') return `${t.coupon()} 🏷️`;
  // An action dropped at registration needs an existing account.
  return action.removeOn?.includes('registration') ? t.genericLogin() : t.generic();
}

function PendingLinkInfo() {
  const t = useTranslation().WelcomeInfo;
  const action = useDeepLinkAction();
  if (!action) return null;
  return (
    <InfoBox variant="info" icon="ℹ️">
      {pendingLinkText(action, t)}
    </InfoBox>
  );
}

export function Welcome() {
  const allowed = useNotAuthenticatedRequired();
  const t = useTranslation().SplashAnimation;
  const router = useRouter();
  const userId = useUserId();
  const startIntroduction = useStartIntroduction();
  const [starting, setStarting] = useState(false);

  async function start() {
    setStarting(true);
    try {
      await startIntroduction();
    } catch {
      toast.error(getTranslation().SplashAnimation.chatStartError());
      setStarting(false);
    }
  }

  if (!allowed) return null;
  return (
    <main className="qv-brand-screen qv-welcome">
      <LanguageMenu />
      <h1>Quorvanta</h1>
      <BotFigure />
      <p className="qv-welcome__subtitle">{t.quorvantaSubtitle()}</p>
      <PendingLinkInfo />
      <div className="qv-welcome__actions">
        <Button light loading={starting} onClick={() => void start()}>
          {userId ? t.continueIntroButtonText() : t.newUserButtonText()}
        </Button>
        <Button light priority="tertiary" onClick={() => router.push('/anmelden')}>
          {t.login()}
        </Button>
      </div>
      <DevMenuButton light />
    </main>
  );
}
