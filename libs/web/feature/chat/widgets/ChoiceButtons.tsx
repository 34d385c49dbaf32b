// Single choices and yes/no under the question: one button per option; a click (or Enter on the
// focused one, or mod with its digit) answers with the option's text.
import { useEffect, useRef } from 'react';
import { Button } from '@quorvanta/design-system';
import type { BotRequest, RequestOption } from '@quorvanta/feature/chat';
import { useAnswer } from './useAnswer';
import { moveFocusByArrows, useDigitShortcuts } from './choiceKeys';
import { AnswerError } from './parts';

function ChoiceGroup({ request, options, label }: { request: BotRequest; options: RequestOption[]; label: string }) {
  const answer = useAnswer(request);
  const group = useRef<HTMLDivElement>(null);
  useDigitShortcuts(group, !answer.submitted);
  const start = Math.max(
    0,
    options.findIndex((option) => option.preselected || option.value === 'accepted'),
  );
  useEffect(() => {
    group.current?.querySelectorAll<HTMLButtonElement>('button')[start]?.focus({ preventScroll: true });
  }, [start]);
  const many = options.length > 1;
  return (
    <div className={`qv-choices${answer.submitted ? ' qv-choices--sent' : ''}`}>
      <AnswerError error={answer.touched ? answer.errors[0] : undefined} />
      <div ref={group} role="group" aria-label={label} className="qv-choices__group" onKeyDown={moveFocusByArrows}>
        {options.map((option, index) => (
          <Button
            key={`${index}:${option.text}`}
            priority={many && option.preselected ? 'primary' : 'secondary'}
            className="qv-choices__option"
            disabled={answer.submitted}
            onClick={() => void answer.sendValue(option.text)}
          >
            {option.text}
          </Button>
        ))}
      </div>
    </div>
  );
}

export function ChoiceButtons({ request, label }: { request: BotRequest; label: string }) {
  return <ChoiceGroup request={request} options={request.options ?? []} label={label} />;
}

/** "No" first, then "yes". */
export function YesNoButtons({ request, label }: { request: BotRequest; label: string }) {
  const options = [request.no, request.yes].filter((option): option is RequestOption => Boolean(option));
  return <ChoiceGroup request={request} options={options} label={label} />;
}
