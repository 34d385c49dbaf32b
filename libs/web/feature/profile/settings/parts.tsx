// Pieces the profile screens and the pages of mailed links share.
import { useMemo, useRef, type ReactNode } from 'react';
import { getRequestForType, usePipeline } from '@quorvanta/api';
import { useTranslation } from '@quorvanta/util';
import { InfoBox, TextField } from '@quorvanta/design-system';
import { useTextInputAttributes } from '@quorvanta/web-hooks';

/** One screen of the profile area: its headline and content. */
export function ProfileScreen({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="qv-profile-screen" aria-labelledby="qv-profile-screen-title">
      <h2 id="qv-profile-screen-title">{title}</h2>
      {children}
    </section>
  );
}

/** How far a flow of mailed links has come. */
export function StepProgress({ progress, total }: { progress: number; total: number }) {
  const t = useTranslation().Profile;
  const label = t.step({ step: Math.min(progress + 1, total), total });
  return (
    <div
      className="qv-steps"
      role="progressbar"
      aria-valuemin={0}
      aria-valuemax={total}
      aria-valuenow={progress}
      aria-label={label}
    >
      {Array.from({ length: total }, (_, i) => (
        <span key={i} className="qv-steps__step" data-done={i < progress || undefined} />
      ))}
    </div>
  );
}

/** A failure to show, if any. */
export function ErrorBox({ error }: { error: string | undefined }) {
  return error ? <InfoBox variant="danger">{error}</InfoBox> : null;
}

const passwordRequest = getRequestForType('password');

/** A new password and its repetition; the repetition is checked again whenever the first changes. */
export function usePasswordPair() {
  const typed = useRef('');
  const context = useMemo(() => ({ matchValue: () => typed.current }), []);
  const password = usePipeline({ request: passwordRequest, initialValue: '' });
  const repetition = usePipeline({ request: passwordRequest, initialValue: '', context });
  return {
    password,
    repetition,
    valid: password.valid && repetition.valid,
    value: String(password.submitValue ?? ''),
    setPassword(value: string) {
      typed.current = value;
      password.setValue(value);
      if (String(repetition.value ?? '') !== '') repetition.setValue(repetition.value);
    },
    clear() {
      typed.current = '';
      password.setValue('');
      repetition.setValue('');
    },
  };
}

export type PasswordPair = ReturnType<typeof usePasswordPair>;

export function PasswordPairFields({
  pair,
  showErrors,
  labels,
  onEdit,
}: {
  pair: PasswordPair;
  showErrors: boolean;
  labels: { password: string; repetition: string };
  onEdit?: () => void;
}) {
  const first = useTextInputAttributes(pair.password.valid, showErrors);
  const second = useTextInputAttributes(pair.repetition.valid, showErrors);
  return (
    <>
      <TextField
        label={labels.password}
        type="password"
        autoComplete="new-password"
        value={String(pair.password.value ?? '')}
        onChange={(event) => {
          pair.setPassword(event.target.value);
          onEdit?.();
        }}
        onBlur={first.setTouched}
        error={first.invalid ? pair.password.errors[0] : undefined}
      />
      <TextField
        label={labels.repetition}
        type="password"
        autoComplete="new-password"
        value={String(pair.repetition.value ?? '')}
        onChange={(event) => {
          pair.repetition.setValue(event.target.value);
          onEdit?.();
        }}
        onBlur={second.setTouched}
        error={second.invalid ? pair.repetition.errors[0] : undefined}
      />
    </>
  );
}
