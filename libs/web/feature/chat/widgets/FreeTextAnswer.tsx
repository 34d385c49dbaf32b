// A free answer ("chat" requests): a text of several lines, sent with the send button or mod+Enter.
import { useRef, type FormEvent, type KeyboardEvent } from 'react';
import { useTranslation } from '@quorvanta/util';
import type { BotRequest } from '@quorvanta/feature/chat';
import { useAnswer } from './useAnswer';
import { AnswerError, SendButton, useFocusOnArrival } from './parts';

export function FreeTextAnswer({ request }: { request: BotRequest }) {
  const t = useTranslation().InputBar;
  const field = useRef<HTMLTextAreaElement>(null);
  const answer = useAnswer(request, { text: '', documentIds: [] });
  const text = (answer.value as { text?: string } | undefined)?.text ?? '';
  useFocusOnArrival(field);
  const submit = (event?: FormEvent) => {
    event?.preventDefault();
    void answer.send();
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) submit();
  };
  const error = answer.touched ? answer.errors[0] : undefined;
  return (
    <form className="qv-answer" onSubmit={submit} noValidate>
      <AnswerError error={error} />
      <div className="qv-answer__row">
        <div className={`qv-answer__field${error ? ' qv-answer__field--invalid' : ''}`}>
          <textarea
            ref={field}
            className="qv-answer__input qv-answer__input--multiline"
            rows={2}
            aria-label={t.answer()}
            placeholder={request.placeholder || t.typeInYourAnswer()}
            value={text}
            onChange={(event) => answer.setValue({ text: event.target.value, documentIds: [] })}
            onKeyDown={onKeyDown}
          />
        </div>
        <SendButton active={text.trim() !== ''} busy={answer.submitted} />
      </div>
    </form>
  );
}
