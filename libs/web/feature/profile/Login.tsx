// Sign-in: first the e-mail address; the back end then says whether it takes a password, a mailed
// one-time code, or has no account for it.
import { useEffect, useRef, useState, type FormEvent } from 'react';
import { errorCode, getRequestForType, usePipeline } from '@quorvanta/api';
import { getSessionStorage, getTranslation, StorageKeys, useTranslation } from '@quorvanta/util';
import { forgotPassword, login, requestLogin as askHowToSignIn } from '@quorvanta/feature/profile';
import { Button, InfoBox, TextField, TextWithActions } from '@quorvanta/design-system';
import { showAlert, toast } from '@quorvanta/web-util';
import { isDesktopBuild } from '@quorvanta/web-util/desktop/buildTarget';
import { useRouter, useTextInputAttributes } from '@quorvanta/web-hooks';
import { useDeeplinkHint } from '@quorvanta/web-feature/deeplinking';
import { FAQCard } from '@quorvanta/web-feature/help';
import { useNotAuthenticatedRequired } from './accessRules';
import { useStartIntroduction } from './useStartIntroduction';
import { LanguageMenu } from './LanguageMenu';

type Stage = 'start' | 'password' | 'passwordless';

interface Notice {
  variant: 'danger' | 'warning';
  text: string;
}

export const EMAIL_SENT_TOAST_DELAY_MS = 1000;

// The address is only read here, never registered: no server check.
const emailRequest = getRequestForType('email', { checkType: undefined });
const passwordRequest = getRequestForType('password');
const codeRequest = getRequestForType('loginCode');

export function Login() {
  const allowed = useNotAuthenticatedRequired();
  const t = useTranslation().Login;
  const router = useRouter();
  const startIntroduction = useStartIntroduction();
  const deeplinkHint = useDeeplinkHint();
  const [stage, setStage] = useState<Stage>('start');
  const [busy, setBusy] = useState(false);
  const [notice, setNotice] = useState<Notice | null>(null);
  const [showErrors, setShowErrors] = useState(false);
  const [stayLoggedIn, setStayLoggedIn] = useState(false);
  const secretField = useRef<HTMLInputElement>(null);
  const toastTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(toastTimer.current), []);

  const email = usePipeline({ request: emailRequest, initialValue: '' });
  const password = usePipeline({ request: passwordRequest, initialValue: '' });
  const code = usePipeline({ request: codeRequest, initialValue: '' });
  const address = String(email.submitValue ?? '');
  const codeText = String(code.submitValue ?? '');
  const emailAttributes = useTextInputAttributes(email.valid, showErrors);
  const secretValid = stage === 'password' ? password.valid : code.valid;
  const secretAttributes = useTextInputAttributes(secretValid, showErrors);

  useEffect(() => {
    if (stage !== 'start') secretField.current?.focus();
  }, [stage]);

  useEffect(() => {
    if (isDesktopBuild()) return;
    void getSessionStorage()
      .getItem(StorageKeys.stayLoggedIn)
      .then((value) => setStayLoggedIn(value === '1'));
  }, []);

  async function requestLogin(forcePasswordless = false) {
    setBusy(true);
    setNotice(null);
    try {
      const kind = await askHowToSignIn(address, forcePasswordless);
      if (kind === 'password') {
        password.setValue('');
        secretAttributes.setUntouched();
        setStage('password');
      } else if (kind === 'passwordless') {
        code.setValue('');
        secretAttributes.setUntouched();
        setStage('passwordless');
        toastTimer.current = setTimeout(
          () => toast.info(getTranslation().Login.emailSent()),
          EMAIL_SENT_TOAST_DELAY_MS,
        );
      } else if (kind === 'none') {
        setNotice({ variant: 'warning', text: t.emailWarning(address) });
      } else {
        setNotice({ variant: 'danger', text: t.loginProblems() });
      }
    } catch (error) {
      setNotice({ variant: 'danger', text: errorCode(error) === 429 ? t.tooManyAttempts() : t.loginProblems() });
    } finally {
      setBusy(false);
    }
  }

  async function signIn() {
    setBusy(true);
    setNotice(null);
    try {
      if (stage === 'password') await login(address, String(password.submitValue), false);
      else await login(address, codeText, true);
      router.replace('/');
    } catch {
      setNotice({ variant: 'danger', text: stage === 'passwordless' ? t.loginErrorWithResend() : t.loginError() });
      setBusy(false);
    }
  }

  function submit(event: FormEvent) {
    event.preventDefault();
    if (busy) return;
    const valid = stage === 'start' ? email.valid : email.valid && secretValid;
    if (!valid) {
      setShowErrors(true);
      return;
    }
    setShowErrors(false);
    void (stage === 'start' ? requestLogin() : signIn());
  }

  function editEmail() {
    setStage('start');
    setNotice(null);
    setShowErrors(false);
  }

  function openForgotPassword() {
    showAlert({
      headline: t.passwordlessLabel(),
      description: t.passwordlessDescription(),
      submitText: t.passwordlessSubmit(),
      cancelText: t.setPWSubmit(),
      cancelable: true,
      onSubmit: () => void requestLogin(true),
      onCancel: () => {
        forgotPassword(address)
          .then(() => toast.info(getTranslation().Login.emailSent()))
          .catch(() => undefined);
      },
    });
  }

  const textActions = {
    resend: () => {
      setNotice(null);
      askHowToSignIn(address)
        .then(() => toast.info(getTranslation().Login.emailSent()))
        .catch(() => setNotice({ variant: 'danger', text: getTranslation().Login.loginProblems() }));
    },
    chat: () => {
      startIntroduction().catch(() => toast.error(getTranslation().SplashAnimation.chatStartError()));
    },
  };

  if (!allowed) return null;

  const secretErrors = stage === 'password' ? password.errors : code.errors;
  return (
    <main className="qv-brand-screen qv-sign-in">
      <LanguageMenu />
      <form className="qv-screen__card qv-sign-in__card" onSubmit={submit} noValidate>
        <button
          type="button"
          className="qv-icon-button qv-sign-in__back"
          aria-label={t.back()}
          onClick={() => router.push('/willkommen')}
        >
          ←
        </button>
        <h1>{t.headline()}</h1>
        {deeplinkHint ? <InfoBox variant="brand">{deeplinkHint}</InfoBox> : null}
        <div className="qv-sign-in__email">
          <TextField
            label={t.emailLabel()}
            type="email"
            autoComplete="username"
            value={String(email.value ?? '')}
            readOnly={stage !== 'start'}
            onChange={(event) => email.setValue(event.target.value)}
            onBlur={emailAttributes.setTouched}
            error={emailAttributes.invalid ? email.errors[0] : undefined}
          />
          {stage !== 'start' ? (
            <Button priority="tertiary" size="small" onClick={editEmail}>
              {t.editEmail()}
            </Button>
          ) : null}
        </div>
        {stage === 'password' ? (
          <TextField
            ref={secretField}
            label={t.passwordLabel()}
            type="password"
            autoComplete="current-password"
            value={String(password.value ?? '')}
            onChange={(event) => password.setValue(event.target.value)}
            onBlur={secretAttributes.setTouched}
            error={secretAttributes.invalid ? secretErrors[0] : undefined}
          />
        ) : null}
        {stage === 'passwordless' ? (
          <TextField
            ref={secretField}
            label={t.codeLabel()}
            autoComplete="one-time-code"
            autoCapitalize="none"
            spellCheck={false}
            value={String(code.value ?? '')}
            onChange={(event) => code.setValue(event.target.value)}
            onBlur={secretAttributes.setTouched}
            error={secretAttributes.invalid ? secretErrors[0] : undefined}
          />
        ) : null}
        {notice ? (
          <InfoBox variant={notice.variant}>
            <TextWithActions text={notice.text} actions={textActions} />
          </InfoBox>
        ) : null}
        {stage === 'passwordless' && !busy && !notice ? <InfoBox variant="info">{t.logincodeInfo()}</InfoBox> : null}
        {!isDesktopBuild() ? (
          <label className="qv-sign-in__stay">
            <input
              type="checkbox"
              checked={stayLoggedIn}
              onChange={(event) => {
                setStayLoggedIn(event.target.checked);
                void getSessionStorage().setItem(StorageKeys.stayLoggedIn, event.target.checked ? '1' : '0');
              }}
            />
            {t.stayLoggedIn()}
          </label>
        ) : null}
        <Button type="submit" loading={busy} fullWidth>
          {stage === 'start' ? t.submit() : t.submitLogin()}
        </Button>
        {stage === 'password' ? (
          <Button priority="tertiary" onClick={openForgotPassword}>
            {t.forgotPasswordWeb()}
          </Button>
        ) : null}
        {stage === 'start' ? (
          <p>
            <TextWithActions text={t.noAccountDescription()} actions={textActions} />
          </p>
        ) : null}
        <FAQCard topic="login-faq" />
      </form>
    </main>
  );
}
