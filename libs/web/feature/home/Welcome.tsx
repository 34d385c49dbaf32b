// The welcome screen of a visitor without an account: sign in, or start (anonymously) right away.
import { useEffect, useState } from 'react';
import { getTranslation, useTranslation } from '@quorvanta/util';
import { useUserId } from '@quorvanta/feature/profile';
import { Button } from '@quorvanta/design-system';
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
      <span aria-hidden="true">🤖</span>
      {greeting ? (
        <span className="qv-welcome__hi" aria-hidden="true">
          {t.hi()}
        </span>
      ) : null}
    </button>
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
      <div className="qv-welcome__actions">
        <Button light loading={starting} onClick={() => void start()}>
          {userId ? t.continueIntroButtonText() : t.newUserButtonText()}
        </Button>
        <Button light priority="tertiary" onClick={() => router.push('/anmelden')}>
          {t.login()}
        </Button>
      </div>
      <DevMenuButton />
    </main>
  );
}
