// The failure screen for unexpected errors ("fail.open") and for an unavailable service
// ("failUnavailableService.open", warning form with the back end's message). It closes only by its
// own controls or "fail.close".
import { useState, type ComponentType } from 'react';
import { useEventEffect, useTranslation } from '@quorvanta/util';
import type { FailProps } from '@quorvanta/web-util';
import { Button, ContentDialog, InfoBox } from '@quorvanta/design-system';

export interface FailureFormProps {
  fail: FailProps;
  unavailable: boolean;
  close(): void;
}

let FailureForm: ComponentType<FailureFormProps> | undefined;

/** The support feature puts its ticket form into the failure screen. */
export function setFailureForm(form: ComponentType<FailureFormProps>): void {
  FailureForm = form;
}

interface Shown {
  fail: FailProps;
  unavailable: boolean;
}

export function FailureHost() {
  const t = useTranslation();
  const [shown, setShown] = useState<Shown | null>(null);
  useEventEffect('fail.open', (fail) => setShown({ fail: (fail ?? {}) as FailProps, unavailable: false }));
  useEventEffect('failUnavailableService.open', ({ description }) =>
    setShown({ fail: { description }, unavailable: true }),
  );
  useEventEffect('fail.close', () => setShown(null));
  if (!shown) return null;
  const close = () => setShown(null);
  const { fail, unavailable } = shown;
  return (
    <ContentDialog
      title={fail.title ?? `${t.Fail.sorryForError()} 😟`}
      titleStyle={unavailable ? 'warning' : 'error'}
      preventAccidentalClose
      autoFocus
    >
      {unavailable ? (
        <>
          <p>{t.Fail.externalErrorIntro()}</p>
          <InfoBox variant="warning">{fail.description}</InfoBox>
        </>
      ) : (
        <>
          <p>
            <strong>{t.Fail.itIsOurFault()}</strong>
          </p>
          <p>{`${t.Fail.unexpectedError()} ${fail.subject ?? t.Fail.taxGenerationError()}`}</p>
          <p>{t.Fail.fixingErrorAndAnswer()}</p>
        </>
      )}
      {FailureForm ? (
        <FailureForm fail={fail} unavailable={unavailable} close={close} />
      ) : (
        <Button onClick={close}>{t.Alert.alright()}</Button>
      )}
    </ContentDialog>
  );
}
