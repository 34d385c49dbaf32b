// The message to support. Until support tickets exist, every message goes out through the user's mail
// program, signed in or not; `sendSupportMessage` is where the ticket path joins for signed-in users.
import { useId, useState, type CSSProperties, type FormEvent } from 'react';
import { getRequestForType, SUPPORT_MESSAGE_MIN_LENGTH, usePipeline } from '@quorvanta/api';
import { Button, InfoBox } from '@quorvanta/design-system';
import { supportMailLink } from '@quorvanta/feature/support';
import { SUPPORT_EMAIL } from '@quorvanta/feature/ui';
import { getTranslation, useTranslation } from '@quorvanta/util';
import { openExternalLink, showAlert } from '@quorvanta/web-util';

const supportRequest = getRequestForType('support');

async function sendSupportMessage(text: string): Promise<void> {
  const t = getTranslation();
  const subject = t.SupportComponent.supportMailSubject() || t.supportHook.helpNeeded();
  const body = t.SupportComponent.supportMessagePrefix() + text;
  await openExternalLink(supportMailLink({ address: SUPPORT_EMAIL, subject, body }));
}

export function SupportForm() {
  const t = useTranslation().SupportComponent;
  const cancel = useTranslation().supportHook.cancel;
  const fieldId = useId();
  const hintId = useId();
  const errorId = useId();
  const message = usePipeline({ request: supportRequest, initialValue: '' });
  const [showErrors, setShowErrors] = useState(false);
  const [sending, setSending] = useState(false);
  const [mailOpened, setMailOpened] = useState(false);
  const text = String(message.value ?? '');
  const reached = Math.min(text.trim().length / SUPPORT_MESSAGE_MIN_LENGTH, 1);
  const invalid = showErrors && !message.valid;
  const error = invalid ? message.errors[0] : undefined;

  function send() {
    setSending(true);
    sendSupportMessage(String(message.submitValue ?? ''))
      .then(() => setMailOpened(true))
      .finally(() => setSending(false));
  }

  function submit(event: FormEvent) {
    event.preventDefault();
    setShowErrors(true);
    if (!message.valid || sending) return;
    showAlert({
      headline: t.supportSendMessage(),
      description: t.supportSendMessageDescriptionAnonym(),
      submitText: t.supportSendMessageConfirm(),
      cancelText: cancel(),
      cancelable: true,
      onSubmit: send,
    });
  }

  const ringState = invalid ? 'invalid' : reached === 1 ? 'reached' : 'short';
  return (
    <form className="qv-support-form" onSubmit={submit} noValidate>
      <label className="qv-field__label" htmlFor={fieldId}>
        {t.message()}
      </label>
      <textarea
        id={fieldId}
        className="qv-field__input qv-support-form__text"
        rows={4}
        placeholder={t.supportPlaceholder()}
        value={text}
        aria-invalid={invalid || undefined}
        aria-describedby={error ? `${hintId} ${errorId}` : hintId}
        onChange={(event) => {
          message.setValue(event.target.value);
          setMailOpened(false);
        }}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) submit(event);
        }}
      />
      <div className="qv-support-form__row">
        <span id={hintId} className="qv-support-form__hint" data-state={ringState}>
          <span
            className="qv-support-form__ring"
            aria-hidden="true"
            style={{ '--qv-ring-share': `${Math.round(reached * 100)}%` } as CSSProperties}
          />
          {t.minLength()}
        </span>
        <Button type="submit" size="small" loading={sending}>
          {t.send()}
        </Button>
      </div>
      {error ? (
        <p id={errorId} className="qv-field__error">
          {error}
        </p>
      ) : null}
      {mailOpened ? <InfoBox variant="success">{t.supportMailOpened()}</InfoBox> : null}
    </form>
  );
}
