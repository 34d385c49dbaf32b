// The data reaction: a retrieved document shown as a data bubble, with a reaction bubble under it to
// accept the document or open its details, where it can also be refused (after a warning, since the
// tax office applies the data anyway). The answer is drawn the same way, with the decision at the
// corner; its details offer editing and deleting it.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { Button, ContentDialog, InfoBox } from '@quorvanta/design-system';
import type { AnyMessage, BotRequest, MessageMeta, RequestOption, VastData } from '@quorvanta/feature/chat';
import { useDebug } from '@quorvanta/feature/ui';
import { offersDelete, type BridgeRoot } from '@quorvanta/feature/legacy-modern-bridge';
import { useSelector, useTranslation } from '@quorvanta/util';
import { showAlert } from '@quorvanta/web-util';
import { editAnswer, removeAnswer } from '../answerActions';
import { useAnswer } from './useAnswer';
import { moveFocusByArrows, useDigitShortcuts } from './choiceKeys';
import { DecisionButton, DecisionIcon, DecisionMark, type Decision } from './reactionParts';

/** Rows the bubble shows before "+ n more". */
const ROWS_SHOWN = 3;

interface ReactionOptions {
  accept: RequestOption;
  deny: RequestOption;
}

/** The accept (preselected) and deny option, or undefined unless there are exactly those two. */
export function reactionOptions(options: readonly RequestOption[] = []): ReactionOptions | undefined {
  const accept = options.filter((option) => option.preselected);
  const deny = options.filter((option) => !option.preselected);
  if (options.length !== 2 || accept.length !== 1 || deny.length !== 1) return undefined;
  return { accept: accept[0], deny: deny[0] };
}

function OptionsWarning({ options }: { options?: readonly RequestOption[] }) {
  // Meant for the content's authors: it names what arrived.
  return (
    <InfoBox variant="warning" headline="Invalid data reaction">
      {`A data reaction needs exactly two options, one preselected (accept) and one not (deny). Options: ${JSON.stringify(options ?? [])}`}
    </InfoBox>
  );
}

function DataRows({ data, limit }: { data: VastData; limit?: number }) {
  const rows = limit === undefined ? data.rows : data.rows.slice(0, limit);
  if (rows.length === 0) return null;
  return (
    <dl className="qv-vast__rows">
      {rows.map((row, index) => (
        <div key={index} className="qv-vast__row">
          <dt>
            {row.prefix ? <span className="qv-vast__prefix">{row.prefix}</span> : null}
            {limit === undefined ? row.label || row.shortLabel : row.shortLabel || row.label}
          </dt>
          <dd>{row.value}</dd>
        </div>
      ))}
    </dl>
  );
}

/** Overline, headline and subline; the details view has the headline as its title instead. */
function DataHeading({ data, withHeadline = true }: { data: VastData; withHeadline?: boolean }) {
  return (
    <>
      {data.overline ? <p className="qv-vast__overline">{data.overline}</p> : null}
      {withHeadline ? <h3 className="qv-vast__headline">{data.headline ?? ''}</h3> : null}
      {data.subline ? <p className="qv-vast__subline">{data.subline}</p> : null}
    </>
  );
}

interface Chosen {
  decision: Decision;
  from: DOMRect;
}

interface DetailsProps {
  data: VastData;
  onClose(): void;
  children: ReactNode;
}

/** The whole document over the dimmed chat; a click beside it closes it. */
function Details({ data, onClose, children }: DetailsProps) {
  const t = useTranslation().ChatVastInput;
  return createPortal(
    <ContentDialog title={data.headline || undefined} label={t.details()} onClose={onClose} autoFocus>
      <div className="qv-vast qv-vast--details">
        <DataHeading data={data} withHeadline={false} />
        <DataRows data={data} />
      </div>
      <div className="qv-vast__actions">{children}</div>
    </ContentDialog>,
    document.body,
  );
}

/** The decision buttons of an open question, in the reaction bubble and in the details view. */
function useDecide(request: BotRequest, onChosen: (chosen: Chosen) => void, closeDetails: () => void) {
  const t = useTranslation().ChatVastInput;
  const answer = useAnswer(request);
  const send = async (option: RequestOption, decision: Decision, from: DOMRect) => {
    if (await answer.sendValue(option.text)) onChosen({ decision, from });
  };
  const accept = (option: RequestOption, button: HTMLElement) =>
    void send(option, 'accepted', button.getBoundingClientRect());
  const deny = (option: RequestOption, button: HTMLElement) => {
    const from = button.getBoundingClientRect();
    // The warning takes the place of the details view, so the two never stack.
    closeDetails();
    showAlert({
      headline: t.doNotSubmitDocument(),
      description: t.doNotSubmitDocumentDescription(),
      submitText: t.yesDoNotSubmitDocument(),
      cancelText: t.cancel(),
      danger: true,
      onSubmit: () => void send(option, 'denied', from),
    });
  };
  return { accept, deny, submitted: answer.submitted };
}

interface QuestionProps {
  request: BotRequest;
  data: VastData;
  onChosen(chosen: Chosen): void;
  details: boolean;
  setDetails(open: boolean): void;
}

/** The reaction bubble under an open question, and its details view. */
function QuestionReaction({ request, data, onChosen, details, setDetails }: QuestionProps) {
  const t = useTranslation().ChatVastInput;
  const options = reactionOptions(request.options);
  const closeDetails = () => setDetails(false);
  const decide = useDecide(
    request,
    (chosen) => {
      closeDetails();
      onChosen(chosen);
    },
    closeDetails,
  );
  const group = useRef<HTMLDivElement>(null);
  useDigitShortcuts(group, !decide.submitted && !details);
  useEffect(() => {
    group.current?.querySelector('button')?.focus({ preventScroll: true });
  }, []);
  return (
    <div className="qv-row qv-row--bot">
      <div className="qv-bubble qv-bubble--bot qv-reaction__bubble qv-reaction__bubble--open">
        {options ? null : <OptionsWarning options={request.options} />}
        <div
          ref={group}
          role="group"
          aria-label={t.decision()}
          className="qv-reaction__buttons"
          onKeyDown={moveFocusByArrows}
        >
          {options ? (
            <DecisionButton
              decision="accepted"
              label={options.accept.text}
              disabled={decide.submitted}
              onClick={(event) => decide.accept(options.accept, event.currentTarget)}
            />
          ) : null}
          <button
            type="button"
            className="qv-decision qv-decision--menu"
            aria-label={t.details()}
            title={t.details()}
            aria-haspopup="dialog"
            disabled={decide.submitted}
            onClick={() => setDetails(true)}
          >
            <span aria-hidden="true">⋯</span>
          </button>
        </div>
      </div>
      {details ? (
        <Details data={data} onClose={closeDetails}>
          {options ? (
            <>
              <Button
                priority="secondary"
                variant="danger"
                onClick={(event) => decide.deny(options.deny, event.currentTarget)}
              >
                <DecisionIcon decision="denied" /> {options.deny.text}
              </Button>
              <Button onClick={(event) => decide.accept(options.accept, event.currentTarget)}>
                <DecisionIcon decision="accepted" /> {options.accept.text}
              </Button>
            </>
          ) : (
            <OptionsWarning options={request.options} />
          )}
        </Details>
      ) : null}
    </div>
  );
}

/** The details view of an answer: edit it, or delete it when the client may. */
function AnswerDetails({
  message,
  meta,
  data,
  onClose,
}: {
  message: AnyMessage;
  meta: MessageMeta;
  data: VastData;
  onClose(): void;
}) {
  const t = useTranslation().ChatVastInput;
  const debug = useDebug();
  const deletable = useSelector((state: BridgeRoot) => offersDelete(state, message, meta, debug));
  const run = (action: () => void) => () => {
    onClose();
    action();
  };
  return (
    <Details data={data} onClose={onClose}>
      {deletable ? (
        <Button priority="secondary" variant="danger" onClick={run(() => removeAnswer(message, meta))}>
          {t.delete()}
        </Button>
      ) : null}
      <Button onClick={run(() => editAnswer(message, meta))}>{t.edit()}</Button>
    </Details>
  );
}

export interface ChatVastInputProps {
  /** The question with the pre-filled data, or the answer that copied it. */
  message: AnyMessage;
  /** The open request of the question; absent for an answer. */
  request?: BotRequest;
  meta: MessageMeta;
  isStatic?: boolean;
}

export function ChatVastInput({ message, request, meta, isStatic }: ChatVastInputProps) {
  const t = useTranslation().ChatVastInput;
  const [chosen, setChosen] = useState<Chosen>();
  const [details, setDetails] = useState(false);
  const content = message.message;
  const data = content?.vastData;
  if (!content || !data) return null;
  const decision = chosen?.decision ?? content.reaction;
  const isAnswer = !request;
  const canOpen = isAnswer && Boolean(decision) && !isStatic;
  const hidden = data.rows.length - ROWS_SHOWN;
  return (
    <div className={`qv-reaction${meta.isInEditArea ? ' qv-row--edit' : ''}`} data-message-id={message.id}>
      <div className="qv-row qv-row--bot">
        {/* A click anywhere on an answer opens its details; the decision button is the way by keyboard. */}
        <div
          className={`qv-bubble qv-bubble--bot qv-vast${canOpen ? ' qv-vast--opens' : ''}`}
          onClick={canOpen ? () => setDetails(true) : undefined}
        >
          <DataHeading data={data} />
          <DataRows data={data} limit={ROWS_SHOWN} />
          {hidden > 0 ? (
            <button
              type="button"
              className="qv-vast__more"
              disabled={isStatic || Boolean(chosen)}
              onClick={() => setDetails(true)}
            >
              {t.rows(hidden)}
            </button>
          ) : null}
          {decision ? (
            <DecisionMark
              decision={decision}
              label={decision === 'accepted' ? t.accepted() : t.denied()}
              partner={content.partner}
              flyFrom={chosen?.from}
              onClick={canOpen ? () => setDetails(true) : undefined}
            />
          ) : null}
        </div>
      </div>
      {request && !isStatic && !chosen ? (
        <QuestionReaction
          request={request}
          data={data}
          onChosen={setChosen}
          details={details}
          setDetails={setDetails}
        />
      ) : null}
      {isAnswer && details && !isStatic ? (
        <AnswerDetails message={message} meta={meta} data={data} onClose={() => setDetails(false)} />
      ) : null}
    </div>
  );
}
