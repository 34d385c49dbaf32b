// The upload card of a wage tax statement form: a photo or PDF chosen or dropped (in the desktop shell
// through its file drop) goes to the recognition, whose values fill the form; a failure is shown here
// and the form stays fillable by hand.
import { useCallback, useRef, useState, type DragEvent } from 'react';
import { Api, type PayslipResponse } from '@quorvanta/api';
import { Button, InfoBox } from '@quorvanta/design-system';
import { getLoggingProvider, useTranslation } from '@quorvanta/util';
import { useFileDropHandler } from '@quorvanta/web-util/desktop';
import { UNSUPPORTED_DOCUMENT_TYPE, payslipErrorTexts } from './payslipErrors';

const ACCEPTED = 'image/*,application/pdf';
const isAccepted = (file: File) => file.type.startsWith('image/') || file.type === 'application/pdf';

type Card =
  | { state: 'idle' }
  | { state: 'chosen' | 'processing'; file: File }
  | { state: 'failed'; error?: PayslipResponse['error'] };

/** The recognised amounts as numbers by line id; values that are no numbers are left out. */
export function recognisedValues(result: Record<string, unknown>): Record<string, number> {
  const values: Record<string, number> = {};
  for (const [id, value] of Object.entries(result)) {
    const amount = Number(value);
    if (value !== null && value !== '' && Number.isFinite(amount)) values[id] = amount;
  }
  return values;
}

export interface PayslipUploadProps {
  taxYear: number;
  onValues(values: Record<string, number>): void;
  onBusyChange(busy: boolean): void;
  onHide(): void;
}

export function PayslipUpload({ taxYear, onValues, onBusyChange, onHide }: PayslipUploadProps) {
  const t = useTranslation().WebChatPayslipInput;
  const errors = useTranslation().PayslipInput;
  const [card, setCard] = useState<Card>({ state: 'idle' });
  const [dragging, setDragging] = useState(false);
  const picker = useRef<HTMLInputElement>(null);
  const latest = useRef(0);

  const choose = useCallback((file: File | undefined) => {
    if (!file) return;
    latest.current += 1; // an answer to an earlier upload no longer counts
    setCard(
      isAccepted(file)
        ? { state: 'chosen', file }
        : { state: 'failed', error: { code: 422, message: UNSUPPORTED_DOCUMENT_TYPE } },
    );
  }, []);
  const dropTarget = useFileDropHandler<HTMLDivElement>(choose);

  const upload = async (file: File) => {
    const call = ++latest.current;
    setCard({ state: 'processing', file });
    onBusyChange(true);
    let answer: PayslipResponse | undefined;
    try {
      answer = await Api.uploadPayslip(file, taxYear);
    } catch (error) {
      getLoggingProvider().logException(error, { type: 'warning' });
    }
    if (call !== latest.current) return;
    onBusyChange(false);
    if (answer?.result) {
      onValues(recognisedValues(answer.result));
      return;
    }
    setCard({ state: 'failed', error: answer?.error });
  };

  const onDrop = (event: DragEvent<HTMLDivElement>) => {
    event.preventDefault();
    setDragging(false);
    choose(event.dataTransfer.files[0]);
  };
  const dropZone = (label: string, hint?: string) => (
    <div
      ref={dropTarget}
      className={`qv-payslip__drop${dragging ? ' qv-payslip__drop--dragging' : ''}`}
      onDragOver={(event) => {
        event.preventDefault();
        setDragging(true);
      }}
      onDragLeave={() => setDragging(false)}
      onDrop={onDrop}
    >
      {hint ? <span>{hint}</span> : null}
      <Button priority="secondary" size="small" onClick={() => picker.current?.click()}>
        {label}
      </Button>
    </div>
  );

  let body;
  if (card.state === 'idle') body = dropZone(t.idleAction(), t.idleDescription());
  else if (card.state === 'failed') {
    const keys = payslipErrorTexts(card.error);
    body = (
      <>
        <InfoBox variant="danger">
          <strong>{card.error ? errors[keys.headline]() : t.errorTitle()}</strong>
          <br />
          {errors[keys.description]()}
        </InfoBox>
        {dropZone(t.errorAction())}
      </>
    );
  } else {
    const processing = card.state === 'processing';
    body = (
      <div className="qv-payslip__file">
        <span className="qv-payslip__name">📄 {card.file.name}</span>
        <span className="qv-payslip__size">{(card.file.size / 1024 / 1024).toFixed(2)} MB</span>
        {processing ? null : (
          <Button priority="secondary" size="small" aria-label={t.remove()} onClick={() => setCard({ state: 'idle' })}>
            ✕
          </Button>
        )}
        <Button size="small" loading={processing} disabled={processing} onClick={() => void upload(card.file)}>
          {processing ? t.processingAction() : t.fileChoosenAction()}
        </Button>
      </div>
    );
  }

  return (
    <section className="qv-payslip" aria-label={t.title()}>
      <div className="qv-payslip__head">
        <strong>{t.title()}</strong>
        <Button priority="secondary" size="small" aria-label={t.close()} onClick={onHide}>
          ✕
        </Button>
      </div>
      <p>{t.description()}</p>
      <input
        ref={picker}
        type="file"
        className="qv-visually-hidden"
        accept={ACCEPTED}
        tabIndex={-1}
        aria-hidden="true"
        onChange={(event) => {
          choose(event.target.files?.[event.target.files.length - 1]);
          event.target.value = '';
        }}
      />
      {body}
    </section>
  );
}
