// A multiple selection under the question: toggle buttons for the options, then one send button that
// is labelled with the "none of these" option while nothing is chosen.
import { useEffect, useRef, useState } from 'react';
import { Button } from '@quorvanta/design-system';
import type { BotRequest } from '@quorvanta/feature/chat';
import { useTranslation } from '@quorvanta/util';
import { initialValuesNow, useAnswer } from './useAnswer';
import { moveFocusByArrows, useDigitShortcuts } from './choiceKeys';
import { AnswerError } from './parts';

/** The texts an earlier answer chose: one text, or the options whose values it lists. */
function prefilledTexts(request: BotRequest, prefill: unknown): string[] {
  const options = request.options ?? [];
  if (typeof prefill === 'string') return options.some((o) => o.text === prefill) ? [prefill] : [];
  if (!Array.isArray(prefill)) return [];
  return options.filter((o) => !o.emptyChoice && prefill.includes(o.value)).map((o) => o.text);
}

export function MultiSelectAnswer({ request, label }: { request: BotRequest; label: string }) {
  const t = useTranslation().ChatMultiSelect;
  const options = request.options ?? [];
  const none = options.find((option) => option.emptyChoice);
  const [chosen, setChosen] = useState<string[]>(() => prefilledTexts(request, initialValuesNow().message));
  const answer = useAnswer(request, chosen);
  const group = useRef<HTMLDivElement>(null);
  useDigitShortcuts(group, !answer.submitted);
  useEffect(() => {
    group.current?.querySelector<HTMLButtonElement>('button')?.focus({ preventScroll: true });
  }, []);
  const toggle = (text: string) => {
    const next = chosen.includes(text) ? chosen.filter((c) => c !== text) : [...chosen, text];
    setChosen(next);
    answer.setValue(next);
  };
  const nothingChosen = chosen.length === 0;
  const send = () => void answer.sendValue(nothingChosen && none ? [none.text] : chosen);
  return (
    <div className={`qv-choices${answer.submitted ? ' qv-choices--sent' : ''}`}>
      <AnswerError error={answer.touched && !(nothingChosen && none) ? answer.errors[0] : undefined} />
      <div ref={group} role="group" aria-label={label} className="qv-choices__group" onKeyDown={moveFocusByArrows}>
        {options
          .filter((option) => !option.emptyChoice)
          .map((option, index) => {
            const on = chosen.includes(option.text);
            return (
              <button
                key={`${index}:${option.text}`}
                type="button"
                className={`qv-toggle${on ? ' qv-toggle--on' : ''}`}
                aria-pressed={on}
                disabled={answer.submitted}
                onClick={() => toggle(option.text)}
              >
                <span className="qv-toggle__box" aria-hidden="true">
                  {on ? '✓' : ''}
                </span>
                <span className="qv-toggle__text">
                  {option.text}
                  {option.description ? <span className="qv-toggle__description">{option.description}</span> : null}
                </span>
              </button>
            );
          })}
        <Button className="qv-choices__send" disabled={answer.submitted || !(answer.valid || none)} onClick={send}>
          {nothingChosen && none ? none.text : t.submit()}
        </Button>
      </div>
    </div>
  );
}
