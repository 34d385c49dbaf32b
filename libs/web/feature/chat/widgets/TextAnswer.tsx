// Text and number answers in the input bar: live formatting through the answer pipeline with the caret
// kept after the typed character, the unit inside the field, a clear button and Enter to send.
import { useRef, type FormEvent } from 'react';
import { useEventEffect, useTranslation } from '@quorvanta/util';
import { usePipelineCursorPositioning } from '@quorvanta/web-hooks';
import type { BotRequest } from '@quorvanta/feature/chat';
import { initialValuesNow, useAnswer } from './useAnswer';
import { AnswerError, ClearButton, inputAttributesFor, SendButton, useFocusOnArrival } from './parts';

export function TextAnswer({ request, partner }: { request: BotRequest; partner?: boolean }) {
  const t = useTranslation().InputBar;
  const field = useRef<HTMLInputElement>(null);
  const initial = useRef(initialValuesNow().message);
  const answer = useAnswer(request, initial.current);
  const shown = typeof answer.value === 'string' || typeof answer.value === 'number' ? String(answer.value) : '';
  const onEdit = usePipelineCursorPositioning(request.type, field, shown, answer.setValue);
  const attributes = inputAttributesFor(request);
  useFocusOnArrival(field);
  // A deep link may hand over the value of the open text question.
  useEventEffect('transferValues', (values) => {
    const value = Object.values(values ?? {}).find((v) => typeof v === 'string' || typeof v === 'number');
    if (value !== undefined) answer.setValue(String(value));
  });
  const submit = (event: FormEvent) => {
    event.preventDefault();
    void answer.send();
  };
  const error = answer.touched ? answer.errors[0] : undefined;
  return (
    <form className={`qv-answer${partner ? ' qv-answer--partner' : ''}`} onSubmit={submit} noValidate>
      <AnswerError id={`${request.messageId}-error`} error={error} />
      <div className="qv-answer__row">
        <div className={`qv-answer__field${error ? ' qv-answer__field--invalid' : ''}`}>
          <input
            ref={field}
            {...attributes}
            className="qv-answer__input"
            data-format={request.format ?? request.type}
            aria-label={t.answer()}
            aria-invalid={error ? true : undefined}
            aria-describedby={error ? `${request.messageId}-error` : undefined}
            placeholder={request.placeholder || t.typeInYourAnswer()}
            value={shown}
            onChange={(event) => onEdit(event.target.value, event.target.selectionStart)}
          />
          {request.unit ? <span className="qv-answer__unit">{request.unit}</span> : null}
          {shown ? <ClearButton onClear={() => answer.setValue('')} /> : null}
        </div>
        <SendButton active={shown !== ''} busy={answer.submitted} />
      </div>
    </form>
  );
}
