// Dates and time spans in the input bar: one small field per component of the request's pattern
// (day, month, year), moving on as they fill, checked against each other, with a calendar to pick
// from. A time span has a "from" and a "to" group.
import { useMemo, useRef, useState, type FormEvent, type KeyboardEvent } from 'react';
import { useTranslation } from '@quorvanta/util';
import type { BotRequest } from '@quorvanta/feature/chat';
import { useActiveYearNumber } from '@quorvanta/feature/legacy-modern-bridge';
import { initialValuesNow, useAnswer } from './useAnswer';
import { AnswerError, ClearButton, SendButton, useFocusOnArrival } from './parts';
import { Calendar, yearRange } from './Calendar';
import { isComplete, joinParts, LENGTH, pad, partsOf, reconcile, splitText, type Part, type Parts } from './dateParts';

interface GroupProps {
  label: string;
  order: Part[];
  parts: Parts;
  invalid: boolean;
  /** Sets one component on the newest value (a blur may follow a change before the next render). */
  onPart(part: Part, value: string): void;
  register(index: number, element: HTMLInputElement | null): void;
  focusAt(index: number): void;
  first: number;
}

function DateGroup({ label, order, parts, invalid, onPart, register, focusAt, first }: GroupProps) {
  const t = useTranslation().DateInput;
  const placeholder: Record<Part, string> = { day: t.day(), month: t.month(), year: t.year() };
  const names: Record<Part, string> = { day: t.dayLabel(), month: t.monthLabel(), year: t.yearLabel() };
  return (
    <fieldset className={`qv-date__group${invalid ? ' qv-date__group--invalid' : ''}`}>
      <legend className="qv-visually-hidden">{label}</legend>
      {order.map((part, i) => (
        <span key={part} className="qv-date__part">
          {i > 0 ? <span aria-hidden="true">/</span> : null}
          <input
            ref={(element) => register(first + i, element)}
            className={`qv-date__input qv-date__input--${part}`}
            inputMode="numeric"
            autoComplete="off"
            aria-label={`${label} ${names[part]}`}
            placeholder={placeholder[part]}
            maxLength={LENGTH[part]}
            value={parts[part] ?? ''}
            onChange={(event) => {
              const value = event.target.value.replace(/\D/g, '').slice(0, LENGTH[part]);
              onPart(part, value);
              if (isComplete(part, value)) focusAt(first + i + 1);
            }}
            onKeyDown={(event: KeyboardEvent<HTMLInputElement>) => {
              if (event.key === 'Backspace' && !event.currentTarget.value && first + i > 0) {
                event.preventDefault();
                focusAt(first + i - 1);
              }
            }}
            onBlur={(event) => {
              const typed = event.currentTarget.value;
              const padded = pad(typed, part);
              if (padded !== typed) onPart(part, padded);
            }}
          />
        </span>
      ))}
    </fieldset>
  );
}

export function DateAnswer({ request }: { request: BotRequest }) {
  const t = useTranslation().DateInput;
  const span = request.type === 'timespan';
  const fromOrder = useMemo(() => partsOf(span ? request.from?.format : request.format), [span, request]);
  const toOrder = useMemo(() => partsOf(request.to?.format ?? request.from?.format), [request]);
  const initial = useRef(initialValuesNow());
  const [from, setFrom] = useState<Parts>(() =>
    splitText(span ? initial.current.from : initial.current.message, fromOrder),
  );
  const [to, setTo] = useState<Parts>(() => splitText(initial.current.to, toOrder));
  const value = (f: Parts, tt: Parts) =>
    span ? { from: joinParts(fromOrder, f), to: joinParts(toOrder, tt) } : joinParts(fromOrder, f);
  const answer = useAnswer(request, value(from, to));
  const [calendar, setCalendar] = useState<{ group: 'from' | 'to'; part: Part } | null>(null);
  const fields = useRef<(HTMLInputElement | null)[]>([]);
  const firstField = useRef<HTMLInputElement | null>(null);
  useFocusOnArrival(firstField);
  const taxYear = useActiveYearNumber();
  const years = useMemo(() => yearRange(request, taxYear), [request, taxYear]);

  const latest = useRef({ from, to });
  const update = (f: Parts, tt: Parts) => {
    latest.current = { from: f, to: tt };
    setFrom(f);
    setTo(tt);
    answer.setValue(value(f, tt));
  };
  const setPart = (group: 'from' | 'to', part: Part, typed: string) => {
    const { from: f, to: tt } = latest.current;
    if (group === 'from') update(reconcile({ ...f, [part]: typed }), tt);
    else update(f, reconcile({ ...tt, [part]: typed }));
  };
  const register = (index: number, element: HTMLInputElement | null) => {
    fields.current[index] = element;
    if (index === 0) firstField.current = element;
  };
  const focusAt = (index: number) => fields.current[index]?.focus();
  const submit = (event?: FormEvent) => {
    event?.preventDefault();
    setCalendar(null);
    void answer.send();
  };
  const error = answer.touched ? answer.errors[0] : undefined;
  const hasValue = Object.values(from).some(Boolean);

  const pick = (group: 'from' | 'to', part: Part, picked: string) => {
    const order = group === 'from' ? fromOrder : toOrder;
    setPart(group, part, picked);
    const after = order[order.indexOf(part) + 1];
    if (after) setCalendar({ group, part: after });
    else if (group === 'from' && span) setCalendar({ group: 'to', part: toOrder[0] });
    else setCalendar(null);
  };

  return (
    <form className="qv-answer" onSubmit={submit} noValidate>
      <AnswerError id={`${request.messageId}-error`} error={error} />
      {calendar ? (
        <Calendar
          order={calendar.group === 'from' ? fromOrder : toOrder}
          parts={calendar.group === 'from' ? from : to}
          part={calendar.part}
          years={years}
          onTab={(part) => setCalendar({ ...calendar, part })}
          onPick={(part, picked) => pick(calendar.group, part, picked)}
          onClose={() => setCalendar(null)}
        />
      ) : null}
      <div className="qv-answer__row">
        <div className={`qv-answer__field qv-date${error ? ' qv-answer__field--invalid' : ''}`}>
          <DateGroup
            label={span ? t.from() : t.date()}
            order={fromOrder}
            parts={from}
            invalid={Boolean(error)}
            onPart={(part, typed) => setPart('from', part, typed)}
            register={register}
            focusAt={focusAt}
            first={0}
          />
          {span ? (
            <>
              <span aria-hidden="true">–</span>
              <DateGroup
                label={t.to()}
                order={toOrder}
                parts={to}
                invalid={Boolean(error)}
                onPart={(part, typed) => setPart('to', part, typed)}
                register={register}
                focusAt={focusAt}
                first={fromOrder.length}
              />
            </>
          ) : null}
          {hasValue ? <ClearButton onClear={() => update({}, {})} /> : null}
          <button
            type="button"
            className="qv-date__calendar-button"
            aria-label={calendar ? t.closeCalendar() : t.calendar()}
            aria-expanded={Boolean(calendar)}
            onClick={() => setCalendar(calendar ? null : { group: 'from', part: fromOrder[0] })}
          >
            <svg viewBox="0 0 24 24" width="20" height="20" aria-hidden="true">
              <path
                d="M7 2v2H5a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h14a2 2 0 0 0 2-2V6a2 2 0 0 0-2-2h-2V2h-2v2H9V2H7zm-2 7h14v11H5V9z"
                fill="currentColor"
              />
            </svg>
          </button>
        </div>
        <SendButton active={hasValue} busy={answer.submitted} />
      </div>
    </form>
  );
}
