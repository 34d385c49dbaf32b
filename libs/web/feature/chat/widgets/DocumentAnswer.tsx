// Documents as an answer: photos or PDFs picked with the file dialog or dropped on the window (in the
// desktop shell through its file drop), each uploaded at once; the answer sends their ids.
import { useCallback, useRef, useState, type DragEvent, type FormEvent } from 'react';
import { Api } from '@quorvanta/api';
import { Button } from '@quorvanta/design-system';
import type { BotRequest } from '@quorvanta/feature/chat';
import { getLoggingProvider, useTranslation } from '@quorvanta/util';
import { useFileDropHandler } from '@quorvanta/web-util/desktop';
import { useAnswer } from './useAnswer';
import { AnswerError, SendButton } from './parts';

const ACCEPTED = 'image/jpeg,image/png,image/heic,application/pdf';

interface Uploaded {
  id: number;
  name: string;
}

export function DocumentAnswer({ request }: { request: BotRequest }) {
  const t = useTranslation().DocumentInput;
  const answer = useAnswer(request, { documentIds: [] });
  const [uploaded, setUploaded] = useState<Uploaded[]>([]);
  const [busy, setBusy] = useState(false);
  const [failed, setFailed] = useState(false);
  const [dragging, setDragging] = useState(false);
  const picker = useRef<HTMLInputElement>(null);
  const { setValue } = answer;

  const upload = useCallback(
    async (files: File[]) => {
      if (!files.length) return;
      setBusy(true);
      setFailed(false);
      try {
        const added: Uploaded[] = [];
        for (const file of request.single ? files.slice(0, 1) : files)
          added.push({ id: await Api.uploadDocument(file, file.name), name: file.name });
        setUploaded((now) => {
          const next = request.single ? added : [...now, ...added];
          setValue({ documentIds: next.map((doc) => doc.id) });
          return next;
        });
      } catch (error) {
        getLoggingProvider().logException(error, { type: 'warning' });
        setFailed(true);
      } finally {
        setBusy(false);
      }
    },
    [request.single, setValue],
  );
  const dropTarget = useFileDropHandler<HTMLDivElement>(useCallback((file: File) => void upload([file]), [upload]));

  const onDrop = (event: DragEvent<HTMLDivElement>) => {
    event.preventDefault();
    setDragging(false);
    void upload(Array.from(event.dataTransfer.files));
  };
  const submit = (event: FormEvent) => {
    event.preventDefault();
    void answer.send();
  };
  const error = failed ? t.uploadFailed() : answer.touched ? answer.errors[0] : undefined;
  return (
    <form className="qv-answer" onSubmit={submit} noValidate>
      <AnswerError error={error} />
      <div className="qv-answer__row">
        <div
          ref={dropTarget}
          className={`qv-answer__field qv-documents${dragging ? ' qv-documents--dragging' : ''}`}
          data-drag-state={dragging ? 'dragging' : undefined}
          onDragOver={(event) => {
            event.preventDefault();
            setDragging(true);
          }}
          onDragLeave={() => setDragging(false)}
          onDrop={onDrop}
        >
          <ul className="qv-documents__list" aria-label={t.uploaded()}>
            {uploaded.map((doc) => (
              <li key={doc.id}>📎 {doc.name}</li>
            ))}
          </ul>
          <input
            ref={picker}
            type="file"
            className="qv-visually-hidden"
            accept={ACCEPTED}
            multiple={!request.single}
            tabIndex={-1}
            aria-hidden="true"
            onChange={(event) => void upload(Array.from(event.target.files ?? []))}
          />
          <Button priority="secondary" size="small" loading={busy} onClick={() => picker.current?.click()}>
            {uploaded.length ? t.addMore() : t.choose()}
          </Button>
          {!uploaded.length ? <span className="qv-documents__hint">{t.dropHint()}</span> : null}
        </div>
        <SendButton active={uploaded.length > 0 || Boolean(request.optional)} busy={answer.submitted} />
      </div>
    </form>
  );
}
