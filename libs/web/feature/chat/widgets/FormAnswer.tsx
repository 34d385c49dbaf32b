// Form answers (a wage tax statement and other tables of amounts): a card in the input bar opens the
// form, one field per line with the amount formatted as it is typed; the form's check runs on sending.
import { useRef, useState, type FormEvent } from 'react';
import { flattenLines } from '@quorvanta/api';
import { Button, ContentDialog, InfoBox } from '@quorvanta/design-system';
import type { BotRequest } from '@quorvanta/feature/chat';
import { useTranslation } from '@quorvanta/util';
import { initialValuesNow, useAnswer } from './useAnswer';

type Values = Record<string, string | number>;

export function FormAnswer({ request }: { request: BotRequest }) {
  const t = useTranslation().FormInput;
  const lines = flattenLines(request.lines);
  const initial = useRef((initialValuesNow().message ?? {}) as Values);
  const answer = useAnswer(request, initial.current);
  const [open, setOpen] = useState(false);
  const shown = (answer.value ?? {}) as Values;
  const filled = lines.filter(
    (line) => line.type !== 'static' && shown[line.id] !== undefined && shown[line.id] !== '',
  ).length;

  const change = (id: string, text: string) => answer.setValue({ ...shown, [id]: text });
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (await answer.send()) setOpen(false);
  };
  const error = answer.touched ? answer.errors[0] : undefined;
  return (
    <div className="qv-form-card">
      <div>
        <strong>{request.formTitle || request.formHeader || t.title()}</strong>
        <span className="qv-form-card__state">
          {t.filled({ count: filled, total: lines.filter((l) => l.type !== 'static').length })}
        </span>
      </div>
      <Button onClick={() => setOpen(true)}>{filled ? t.edit() : t.fill()}</Button>
      {open ? (
        <ContentDialog title={request.formHeader || t.title()} onClose={() => setOpen(false)}>
          <form className="qv-form" onSubmit={(event) => void submit(event)} noValidate>
            {request.formSubTitle ? <p>{request.formSubTitle}</p> : null}
            {lines.map((line, index) => (
              <label key={line.id} className={`qv-form__line qv-form__line--${line.kind}`}>
                <span className="qv-form__prefix">{line.prefix}</span>
                <span className="qv-form__title">{line.title}</span>
                {line.type === 'static' ? (
                  <span className="qv-form__static">{line.value}</span>
                ) : (
                  <span className="qv-form__amount">
                    <input
                      className="qv-form__input"
                      inputMode="decimal"
                      autoComplete="off"
                      autoFocus={index === 0}
                      value={shown[line.id] === undefined ? '' : String(shown[line.id])}
                      onChange={(event) => change(line.id, event.target.value)}
                    />
                    <span aria-hidden="true">€</span>
                  </span>
                )}
              </label>
            ))}
            {error ? <InfoBox variant="danger">{error}</InfoBox> : null}
            <Button type="submit" loading={answer.pending} fullWidth>
              {t.submit()}
            </Button>
          </form>
        </ContentDialog>
      ) : null}
      {error && !open ? (
        <p className="qv-answer__error" role="alert">
          {error}
        </p>
      ) : null}
    </div>
  );
}
