// The batch reaction: the bot's text, and under it a bubble with the prompt and two round buttons that
// accept or deny a batch of pre-filled items. Once answered (the question merged with its answer) the
// chosen button sits small at the corner, and the answer's menu edits or deletes it.
import { useEffect, useRef, useState } from 'react';
import type { AnyMessage, BotRequest, MessageMeta } from '@quorvanta/feature/chat';
import { useTranslation } from '@quorvanta/util';
import { AnswerMenu, BotBubble } from '../ChatMessage';
import { useAnswer } from './useAnswer';
import { moveFocusByArrows, useDigitShortcuts } from './choiceKeys';
import { DecisionButton, DecisionMark, type Decision } from './reactionParts';
import { AnswerError } from './parts';

interface Chosen {
  decision: Decision;
  from: DOMRect;
}

function BatchButtons({ request, onChosen }: { request: BotRequest; onChosen(chosen: Chosen): void }) {
  const t = useTranslation().ChatBatchInput;
  const answer = useAnswer(request);
  const group = useRef<HTMLDivElement>(null);
  const accept = useRef<HTMLButtonElement>(null);
  useDigitShortcuts(group, !answer.submitted);
  useEffect(() => accept.current?.focus({ preventScroll: true }), []);
  const choose = async (decision: Decision, button: HTMLButtonElement) => {
    const from = button.getBoundingClientRect();
    if (await answer.sendValue(decision)) onChosen({ decision, from });
  };
  return (
    <>
      <AnswerError error={answer.touched ? answer.errors[0] : undefined} />
      <div
        ref={group}
        role="group"
        aria-label={t.reaction()}
        className="qv-reaction__buttons"
        onKeyDown={moveFocusByArrows}
      >
        <DecisionButton
          decision="denied"
          label={t.deny()}
          disabled={answer.submitted}
          onClick={(event) => void choose('denied', event.currentTarget)}
        />
        <DecisionButton
          ref={accept}
          decision="accepted"
          label={t.accept()}
          disabled={answer.submitted}
          onClick={(event) => void choose('accepted', event.currentTarget)}
        />
      </div>
    </>
  );
}

export interface ChatBatchInputProps {
  /** The question, or the question merged with its answer. */
  message: AnyMessage;
  /** The open request; absent once answered. */
  request?: BotRequest;
  meta: MessageMeta;
  /** The question whose help the text bubble offers (the merged item carries the answer's id). */
  questionId?: string;
  isStatic?: boolean;
}

export function ChatBatchInput({ message, request, meta, questionId, isStatic }: ChatBatchInputProps) {
  const t = useTranslation().ChatBatchInput;
  const [chosen, setChosen] = useState<Chosen>();
  const content = message.message;
  const decision = chosen?.decision ?? content?.reaction;
  const prompt = content?.reactionPrompt;
  const answered = Boolean(content?.reaction);
  // Without a prompt the reaction bubble gives way to the decision at the text's corner.
  const reactionShown = !isStatic && (Boolean(prompt) || !decision);
  const mark = decision ? (
    <DecisionMark
      decision={decision}
      label={decision === 'accepted' ? t.accepted() : t.denied()}
      partner={content?.partner}
      flyFrom={chosen?.from}
    />
  ) : null;
  return (
    <div className="qv-reaction" data-message-id={message.id}>
      <BotBubble message={message} meta={meta} helpMessageId={questionId ?? message.id}>
        {reactionShown ? null : mark}
      </BotBubble>
      {reactionShown ? (
        <div className={`qv-row qv-row--bot${meta.isInEditArea ? ' qv-row--edit' : ''}`}>
          <div
            className={`qv-bubble qv-bubble--bot qv-reaction__bubble${decision ? '' : ' qv-reaction__bubble--open'}`}
          >
            {prompt ? <p className="qv-reaction__prompt">{prompt}</p> : null}
            {decision ? mark : request ? <BatchButtons request={request} onChosen={setChosen} /> : null}
          </div>
          {answered && !isStatic ? <AnswerMenu message={message} meta={meta} /> : null}
        </div>
      ) : answered && !isStatic ? (
        <div className="qv-row qv-row--bot qv-reaction__menu">
          <AnswerMenu message={message} meta={meta} />
        </div>
      ) : null}
    </div>
  );
}
