// The pills over a task's chat: the refund, a slow or failed send, the edit mode and why the task is
// mandatory. Which pill shows in which form is the pills model's; this file feeds it the chat's values,
// plays its moves and draws each pill and the card it opens to.
import { useEffect, useId, useMemo, useReducer, type ReactNode } from 'react';
import { Button, Markdown, Spinner, useAnimationDuration } from '@quorvanta/design-system';
import {
  PREVIEW_MS,
  byPriority,
  initialPills,
  pillsReducer,
  type ChatPillValues,
  type NetworkPillValue,
  type PillName,
  type PillState,
} from '@quorvanta/feature/chat';
import { useIsInEditMode, useRefund, useSendError, useSendPending } from '@quorvanta/feature/legacy-modern-bridge';
import { yearsSelectors, type YearsRoot } from '@quorvanta/feature/years';
import { euro, useSelector, useTranslation } from '@quorvanta/util';
import { useCountingValue, useOpenCalculation } from '@quorvanta/web-feature/calculation';
import { cancelEdit } from './answerActions';
import { useSendStatus } from './sendStatus';

/** How long one pill takes to change its form. */
const MOVE_MS = 250;

/** The chat's values as the pills see them; the network pill follows the send-status banner's states. */
function usePillValues(yearId: string, taskId: string): ChatPillValues {
  const refund = useRefund() ?? 0;
  const edit = useIsInEditMode();
  const mandatory = useSelector((state: YearsRoot) => yearsSelectors.getMandatoryReason(state, yearId, taskId));
  const error = useSendError();
  const status = useSendStatus(useSendPending(), Boolean(error));
  const network = useMemo((): NetworkPillValue | undefined => {
    if (status === 'error' && error) return { type: 'error', error };
    if (status === 'delay') return { type: 'pending' };
    return undefined;
  }, [status, error]);
  return useMemo(() => ({ refund, edit, mandatory, network }), [refund, edit, mandatory, network]);
}

interface PillView {
  icon: ReactNode;
  /** The short form's text. */
  label: ReactNode;
  /** The name read out for the icon-only form. */
  name: string;
  tone: 'success' | 'danger' | 'warning' | 'brand';
  card: ReactNode;
}

export interface ChatPillsProps {
  yearId: string;
  taskId: string;
}

export function ChatPills({ yearId, taskId }: ChatPillsProps) {
  const t = useTranslation();
  const texts = t.ChatPills;
  const values = usePillValues(yearId, taskId);
  const [model, dispatch] = useReducer(pillsReducer, values, initialPills);
  const moveMs = useAnimationDuration(MOVE_MS);
  const shownRefund = useCountingValue(values.refund);
  const openCalculation = useOpenCalculation();
  const cardId = useId();

  useEffect(() => dispatch({ type: 'values', values }), [values]);

  useEffect(() => {
    if (!model.moving) return undefined;
    const timer = setTimeout(() => dispatch({ type: 'settled' }), moveMs);
    return () => clearTimeout(timer);
  }, [model, moveMs]);

  // A resting preview closes by itself; the refund's only once it finished counting.
  const previewing = model.moving
    ? undefined
    : byPriority(model.values).find((name) => model.pills[name].state === 'preview');
  const counting = shownRefund !== values.refund;
  useEffect(() => {
    if (!previewing || (previewing === 'refund' && counting)) return undefined;
    const timer = setTimeout(() => dispatch({ type: 'previewEnded', pill: previewing }), PREVIEW_MS);
    return () => clearTimeout(timer);
  }, [previewing, counting]);

  const refundTone = shownRefund < 0 ? 'danger' : 'success';
  const refundLabel = values.refund < 0 ? t.useAnimatedRefund.backPay() : t.useAnimatedRefund.refund();
  const network = values.network;
  const views: Record<PillName, PillView> = {
    refund: {
      icon: '€',
      label: euro(Math.abs(shownRefund)),
      name: refundLabel,
      tone: refundTone,
      card: (
        <>
          <p className="qv-pill-card__title">
            {refundLabel}{' '}
            <span className={`qv-pill-card__amount qv-pill-card__amount--${refundTone}`}>
              {euro(Math.abs(shownRefund))}
            </span>
          </p>
          {openCalculation ? (
            <Button size="small" priority="secondary" onClick={() => openCalculation(yearId)}>
              {texts.refundPillActionButton()}
            </Button>
          ) : null}
        </>
      ),
    },
    network:
      network?.type === 'error'
        ? {
            icon: '!',
            label: texts.networkErrorTitle(),
            name: texts.networkErrorTitle(),
            tone: 'danger',
            card: (
              <>
                <p className="qv-pill-card__title">{texts.networkErrorTitle()}</p>
                <p>{texts.networkErrorDescription()}</p>
                <Button size="small" variant="danger" onClick={() => void network.error.retry()}>
                  {texts.networkErrorActionButton()}
                </Button>
              </>
            ),
          }
        : {
            icon: <Spinner small />,
            label: texts.networkPendingTitle(),
            name: texts.networkPendingTitle(),
            tone: 'warning',
            card: (
              <>
                <p className="qv-pill-card__title">{texts.networkPendingTitle()}</p>
                <p>{texts.networkPendingDescription()}</p>
              </>
            ),
          },
    edit: {
      icon: '✎',
      label: texts.editPillTitle(),
      name: texts.editPillTitle(),
      tone: 'warning',
      card: (
        <>
          <p className="qv-pill-card__title">{texts.editPillTitle()}</p>
          <p>{texts.editPillDescription()}</p>
          <Button size="small" priority="secondary" onClick={cancelEdit}>
            {texts.editPillActionButton()}
          </Button>
        </>
      ),
    },
    mandatory: {
      icon: '§',
      label: texts.mandatoryPillTitle(),
      name: texts.mandatoryPillTitle(),
      tone: 'brand',
      card: (
        <>
          <p className="qv-pill-card__title">{texts.mandatoryPillTitle()}</p>
          <Markdown source={values.mandatory ?? ''} />
        </>
      ),
    },
  };

  const order = byPriority(model.values);
  const visible = order.filter((name) => model.pills[name].state !== 'none');
  const expanded = visible.find((name) => model.pills[name].state === 'expanded');
  if (visible.length === 0) return null;
  return (
    <div className="qv-pills" role="group" aria-label={texts.label()}>
      <div className="qv-pills__row">
        {visible.map((name) => (
          <PillButton
            key={name}
            name={name}
            state={model.pills[name].state}
            view={views[name]}
            cardId={cardId}
            onToggle={() => dispatch({ type: model.pills[name].target === 'expanded' ? 'close' : 'open', pill: name })}
          />
        ))}
      </div>
      {expanded ? (
        <div id={cardId} className={`qv-pill-card qv-pill-card--${views[expanded].tone}`} data-pill={expanded}>
          {views[expanded].card}
          <button
            type="button"
            className="qv-pill-card__close"
            aria-label={texts.close()}
            onClick={() => dispatch({ type: 'close', pill: expanded })}
          >
            ×
          </button>
        </div>
      ) : null}
    </div>
  );
}

interface PillButtonProps {
  name: PillName;
  state: PillState;
  view: PillView;
  cardId: string;
  onToggle(): void;
}

function PillButton({ name, state, view, cardId, onToggle }: PillButtonProps) {
  const open = state === 'expanded';
  return (
    <button
      type="button"
      className={`qv-pill qv-pill--${view.tone}`}
      data-pill={name}
      data-state={state}
      aria-expanded={open}
      aria-controls={open ? cardId : undefined}
      aria-label={state === 'idle' ? view.name : undefined}
      onClick={onToggle}
    >
      <span className="qv-pill__icon" aria-hidden="true">
        {view.icon}
      </span>
      {view.name !== view.label && state !== 'idle' ? (
        // The short form shows the refund's amount alone; its name is still read out.
        <span className={state === 'preview' ? 'qv-pill__name' : 'qv-visually-hidden'}>{view.name} </span>
      ) : null}
      {state === 'idle' ? null : <span className="qv-pill__label">{view.label}</span>}
    </button>
  );
}
