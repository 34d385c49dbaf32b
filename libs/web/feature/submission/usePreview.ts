// Runs the preview of the route's year for a screen: whether it runs, what it brought, and a failure
// told as either a connection problem (a time-out too) or a failure only support can resolve.
import { useCallback, useEffect, useRef, useState } from 'react';
import { NetworkError, displayError } from '@quorvanta/api';
import { getLoggingProvider } from '@quorvanta/util';
import { previewDeclaration, type Preview } from '@quorvanta/feature/submission';
import type { FailProps } from '@quorvanta/web-util';

export interface PreviewOutcome {
  preview?: Preview;
  failure?: { kind: 'connection' | 'validation'; error: unknown };
}

export interface PreviewRun extends PreviewOutcome {
  running: boolean;
  run(): Promise<PreviewOutcome>;
}

export function usePreview(): PreviewRun {
  const [running, setRunning] = useState(false);
  const [outcome, setOutcome] = useState<PreviewOutcome>({});
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  const run = useCallback(async (): Promise<PreviewOutcome> => {
    setRunning(true);
    setOutcome({});
    let result: PreviewOutcome;
    try {
      result = { preview: await previewDeclaration() };
    } catch (error) {
      const connection = error instanceof NetworkError;
      if (!connection) getLoggingProvider().logException(error, { type: 'error' });
      result = { failure: { kind: connection ? 'connection' : 'validation', error } };
    }
    if (mounted.current) {
      setOutcome(result);
      setRunning(false);
    }
    return result;
  }, []);
  return { running, ...outcome, run };
}

/** Opens the failure screen for a preview that only support can help with. */
export function reportPreviewFailure(error: unknown, texts: Pick<FailProps, 'subject' | 'supportMessage'>): void {
  displayError(error, texts);
}
