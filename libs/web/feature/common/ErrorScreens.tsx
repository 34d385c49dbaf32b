// The full-window screens of a failed start: no connection, or the data could not be loaded.
// "Try again" runs the profile restore once more and closes the screen when it succeeded.
import { useState } from 'react';
import { useTranslation } from '@quorvanta/util';
import { closeFatalCrash, closeMissingConnection, getStartupServices } from '@quorvanta/feature/ui';
import { Button } from '@quorvanta/design-system';

function useRetry(close: () => void) {
  const [busy, setBusy] = useState(false);
  const retry = async () => {
    setBusy(true);
    try {
      if (await getStartupServices().profile.retryAfterCrash()) close();
    } catch {
      // The screen stays; the user may try again.
    } finally {
      setBusy(false);
    }
  };
  return { busy, retry };
}

export function MissingConnection() {
  const t = useTranslation().MissingConnection;
  const { busy, retry } = useRetry(closeMissingConnection);
  return (
    <main className="qv-screen">
      <div className="qv-screen__card">
        <h1>{t.noInternetConnection()}</h1>
        <p>{t.noInternetDescription()}</p>
        <p>{t.checkSettings()}</p>
        <Button loading={busy} onClick={retry}>
          {t.tryAgain()}
        </Button>
      </div>
    </main>
  );
}

export function FatalCrash() {
  const t = useTranslation().FatalCrash;
  const { busy, retry } = useRetry(closeFatalCrash);
  return (
    <main className="qv-screen">
      <div className="qv-screen__card">
        <h1>{t.errorHeadline()}</h1>
        <p>{t.errorDescription()}</p>
        <p>{t.errorSupport()}</p>
        <Button loading={busy} onClick={retry}>
          {t.tryAgain()}
        </Button>
      </div>
    </main>
  );
}
