// Form answers (a wage tax statement and other tables of amounts): a card in the input bar opens the
// form dialog, one field per line with the amount formatted as it is typed. The form's server check
// marks lines with errors (which block) and warnings (which need a second, confirmed submit).
import { useCallback, useEffect, useRef, useState, type FormEvent, type KeyboardEvent } from 'react';
import { flattenLines, type FlatLine } from '@quorvanta/api';
import { Button, ContentDialog, InfoBox } from '@quorvanta/design-system';
import type { BotRequest } from '@quorvanta/feature/chat';
import { useActiveYearNumber } from '@quorvanta/feature/legacy-modern-bridge';
import type { UiRoot } from '@quorvanta/feature/ui';
import { useSelector, useTranslation } from '@quorvanta/util';
import { PayslipUpload } from './PayslipUpload';
import { useFormCheck, type LineMessages } from './useFormCheck';
import { initialValuesNow, useAnswer } from './useAnswer';

type Values = Record<string, string | number>;

const isAmountLine = (line: FlatLine) => line.kind !== 'multi' && line.type !== 'static';
const isEmpty = (value: unknown) => value === undefined || value === null || value === '';
const SCROLL_TO_END_AFTER_MS = 250;

export function FormAnswer({ request }: { request: BotRequest }) {
  const t = useTranslation().FormInput;
  const [open, setOpen] = useState(false);
  const lines = flattenLines(request.lines);
  const amountLines = lines.filter(isAmountLine);
  const initial = useRef((initialValuesNow().message ?? {}) as Values);
  const answer = useAnswer(request, initial.current);
  const shown = (answer.value ?? {}) as Values;
  const filled = amountLines.filter((line) => !isEmpty(shown[line.id])).length;
  const error = answer.touched && !open ? answer.errors[0] : undefined;

  const onCardKey = (event: KeyboardEvent) => {
    if ((event.metaKey || event.ctrlKey) && event.key === '0') {
      event.preventDefault();
      setOpen(true);
    }
  };
  return (
    <div className="qv-form-card" onKeyDown={onCardKey}>
      <div>
        {request.formHeader ? <strong>{request.formHeader}</strong> : null}
        <span className="qv-form-card__title">
          {request.formSubTitle ? `${request.formSubTitle} | ` : ''}
          {request.formTitle || t.title()}
        </span>
        <span className="qv-form-card__state">{t.filled({ count: filled, total: amountLines.length })}</span>
      </div>
      <Button onClick={() => setOpen(true)} autoFocus>
        {t.insertValues()}
      </Button>
      {open ? <FormDialog request={request} answer={answer} lines={lines} onClose={() => setOpen(false)} /> : null}
      {error ? (
        <p className="qv-answer__error" role="alert">
          {error}
        </p>
      ) : null}
    </div>
  );
}

interface FormDialogProps {
  request: BotRequest;
  answer: ReturnType<typeof useAnswer>;
  lines: FlatLine[];
  onClose(): void;
}

function FormDialog({ request, answer, lines, onClose }: FormDialogProps) {
  const t = useTranslation().FormInput;
  const taxYear = useActiveYearNumber();
  const scanDisabled = useSelector((state: UiRoot) => state.ui.payslipScan?.payslipScanDisabled ?? false);
  const shown = (answer.value ?? {}) as Values;
  const amountLines = lines.filter(isAmountLine);
  const check = useFormCheck(request.checkType, answer.submitValue);
  const [dirty, setDirty] = useState(false);
  const [uploadHidden, setUploadHidden] = useState(false);
  const [uploading, setUploading] = useState(false);
  const [recognised, setRecognised] = useState<Set<string>>(new Set());
  const inputs = useRef(new Map<string, HTMLInputElement>());
  const footer = useRef<HTMLDivElement>(null);

  const allEmpty = amountLines.every((line) => isEmpty(shown[line.id]));
  const showUpload =
    request.subtype === 'payslip' && taxYear !== undefined && !scanDisabled && !uploadHidden && allEmpty;
  const { errors, warnings } = check.messages;
  const errorCount = Object.keys(errors).length;
  const warningCount = Object.keys(warnings).length;

  // The first empty field takes the focus when the dialog opens.
  useEffect(() => {
    const first = amountLines.find((line) => isEmpty(shown[line.id])) ?? amountLines[0];
    if (first) inputs.current.get(first.id)?.focus();
    // only on opening
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const change = (id: string, text: string) => {
    setRecognised((now) => {
      if (!now.has(id)) return now;
      const next = new Set(now);
      next.delete(id);
      return next;
    });
    answer.setValue({ ...shown, [id]: text });
  };
  const fillRecognised = useCallback(
    (values: Record<string, number>) => {
      const known = Object.fromEntries(
        Object.entries(values).filter(([id]) => lines.some((line) => line.id === id && isAmountLine(line))),
      );
      setRecognised(new Set(Object.keys(known)));
      answer.setValue({ ...(answer.value as Values), ...known });
    },
    [answer, lines],
  );

  const scrollTo = (id: string | undefined) => {
    if (id) inputs.current.get(id)?.scrollIntoView({ block: 'center', behavior: 'smooth' });
  };
  const firstOf = (messages: LineMessages) => lines.find((line) => messages[line.id])?.id;

  const submit = async (force: boolean) => {
    (document.activeElement as HTMLElement | null)?.blur();
    const outcome = await check.settled();
    if (!outcome) return;
    const hasErrors = Object.keys(outcome.errors).length > 0;
    const hasWarnings = Object.keys(outcome.warnings).length > 0;
    if (!hasErrors && (!hasWarnings || force)) {
      if (await answer.send()) onClose();
      return;
    }
    setDirty(true);
    if (hasErrors) scrollTo(firstOf(outcome.errors));
    else setTimeout(() => footer.current?.scrollIntoView({ behavior: 'smooth' }), SCROLL_TO_END_AFTER_MS);
  };
  const onSubmit = (event: FormEvent) => {
    event.preventDefault();
    // On a form already marked with warnings only, Enter just leads to them.
    if (dirty && !errorCount && warningCount) footer.current?.scrollIntoView({ behavior: 'smooth' });
    else void submit(false);
  };
  const onFieldKey = (event: KeyboardEvent<HTMLInputElement>, line: FlatLine) => {
    if ((event.metaKey || event.ctrlKey) && event.key === 'Enter') {
      event.preventDefault();
      void submit(false);
      return;
    }
    if (event.key !== 'Enter') return;
    event.preventDefault();
    if (line.kind !== 'single') return;
    const singles = amountLines.filter((l) => l.kind === 'single');
    const next = singles[singles.indexOf(line) + 1];
    if (next) inputs.current.get(next.id)?.focus();
    else void submit(false);
  };

  const busy = uploading || answer.submitted;
  let footerInfo = null;
  let mainLabel = t.submit();
  if (dirty && errorCount) {
    footerInfo = (
      <InfoBox variant="danger">
        <strong>{t.errorsFound(errorCount)}</strong> {t.pleaseCorrectYourInput()}
      </InfoBox>
    );
    mainLabel = t.fixErrors();
  } else if (dirty && warningCount) {
    footerInfo = (
      <InfoBox variant="warning">
        <strong>{t.warningsFound(warningCount)}</strong> {t.maybeWrongInputInRows()}
      </InfoBox>
    );
    mainLabel = warningCount === 1 ? t.ignoreWarning() : t.ignoreWarnings();
  }
  const onMain = () => {
    if (dirty && errorCount) scrollTo(firstOf(errors));
    else void submit(dirty && warningCount > 0);
  };

  return (
    <ContentDialog title={request.formHeader || t.title()} onClose={onClose} preventAccidentalClose>
      <form className="qv-form" onSubmit={onSubmit} noValidate>
        {request.formSubTitle || request.formTitle ? (
          <p className="qv-form__subtitle">
            {request.formSubTitle ? `${request.formSubTitle} | ` : ''}
            {request.formTitle}
          </p>
        ) : null}
        {showUpload && taxYear !== undefined ? (
          <PayslipUpload
            taxYear={taxYear}
            onValues={fillRecognised}
            onBusyChange={setUploading}
            onHide={() => setUploadHidden(true)}
          />
        ) : null}
        {lines.map((line) => {
          const message = dirty ? (errors[line.id] ?? warnings[line.id]) : undefined;
          const tone = dirty && errors[line.id] ? 'danger' : dirty && warnings[line.id] ? 'warning' : undefined;
          const messageId = `${line.id}-message`;
          return (
            <div
              key={line.id}
              className={`qv-form__line qv-form__line--${line.kind}${tone ? ` qv-form__line--${tone}` : ''}`}
              data-line={line.id}
            >
              <label className="qv-form__label" htmlFor={`qv-line-${line.id}`}>
                <span className="qv-form__prefix">{line.prefix}</span>
                <span className="qv-form__title">{line.title}</span>
              </label>
              {line.kind === 'multi' ? null : line.type === 'static' ? (
                <span className="qv-form__static">{line.value}</span>
              ) : (
                <span className="qv-form__amount">
                  <input
                    id={`qv-line-${line.id}`}
                    ref={(element) => {
                      if (element) inputs.current.set(line.id, element);
                      else inputs.current.delete(line.id);
                    }}
                    className="qv-form__input"
                    inputMode="decimal"
                    autoComplete="off"
                    placeholder={t.placeholder()}
                    aria-invalid={tone === 'danger' || undefined}
                    aria-describedby={message ? messageId : undefined}
                    value={isEmpty(shown[line.id]) ? '' : String(shown[line.id])}
                    onChange={(event) => change(line.id, event.target.value)}
                    onKeyDown={(event) => onFieldKey(event, line)}
                  />
                  <span aria-hidden="true">{line.suffix ?? '€'}</span>
                </span>
              )}
              {recognised.has(line.id) ? <span className="qv-form__recognised">{t.recognised()}</span> : null}
              {message ? (
                <span id={messageId} className={`qv-form__message qv-form__message--${tone}`}>
                  {message}
                </span>
              ) : null}
            </div>
          );
        })}
        <div className="qv-form__footer" ref={footer}>
          {check.state === 'validating' ? <span className="qv-form__checking">{t.checking()}</span> : null}
          {check.state === 'failed' ? <InfoBox variant="danger">{t.checkFailed()}</InfoBox> : null}
          {footerInfo}
          <div className="qv-form__buttons">
            <Button priority="secondary" onClick={onClose}>
              {t.cancel()}
            </Button>
            {dirty && !errorCount && warningCount ? (
              <Button priority="secondary" onClick={() => scrollTo(firstOf(warnings))}>
                {warningCount === 1 ? t.checkWarning() : t.checkWarnings()}
              </Button>
            ) : null}
            <Button onClick={onMain} loading={busy} disabled={busy}>
              {mainLabel}
            </Button>
          </div>
        </div>
      </form>
    </ContentDialog>
  );
}
