// The account changes that run through mailed links, one helper per family. Each keeps its own step:
// the profile screen starts a flow, the page of the mailed link enters it at a later step.
import { useState } from 'react';
import { errorCode, ServerConflictError } from '@quorvanta/api';
import {
  deleteAccount,
  deleteAccountPending,
  deleteAccountWithCode,
  requestAccountDeleteCode,
  requestEmailChangeCode,
  requestPasswordSetCode,
  ServerPasswordError,
  ServerPaymentError,
  setEmail,
  setPassword,
  updatePassword,
  useUser,
} from '@quorvanta/feature/profile';
import { useYears } from '@quorvanta/feature/years';
import { getTranslation } from '@quorvanta/util';
import { useAccountAction, type AccountAction } from './useAccountAction';

export interface StepFlow<S extends string> extends AccountAction {
  step: S;
  /** 0 at the first step, `total` at the last. */
  progress: number;
  total: number;
}

function useSteps<S extends string>(steps: readonly S[], initial: S) {
  const [step, setStep] = useState<S>(initial);
  return { step, setStep, progress: steps.indexOf(step), total: steps.length - 1 };
}

const SET_EMAIL_STEPS = ['start', 'confirmOldEmail', 'provideNewEmail', 'confirmNewEmail', 'done'] as const;
export type SetEmailStep = (typeof SET_EMAIL_STEPS)[number];

/** Code-only e-mail change: confirm the old address, name the new one, confirm the new one. */
export function useSetEmailData(initial: SetEmailStep = 'start') {
  const { setStep, ...steps } = useSteps(SET_EMAIL_STEPS, initial);
  const action = useAccountAction(getTranslation().SetEmail.settingEmailError());
  return {
    ...steps,
    ...action,
    start: async () => {
      if (await action.run(() => requestEmailChangeCode())) setStep('confirmOldEmail');
    },
    provideNewEmail: async (token: string, newEmail: string) => {
      if (await action.run(() => setEmail(token, newEmail))) setStep('confirmNewEmail');
    },
  } satisfies StepFlow<SetEmailStep> & Record<string, unknown>;
}

const SET_PASSWORD_STEPS = ['start', 'confirmEmail', 'providePassword', 'done'] as const;
export type SetPasswordStep = (typeof SET_PASSWORD_STEPS)[number];

/** A first password (or a forgotten one replaced) through the link mailed to the account's address. */
export function useSetPasswordData(initial: SetPasswordStep = 'start') {
  const { setStep, ...steps } = useSteps(SET_PASSWORD_STEPS, initial);
  const action = useAccountAction(getTranslation().SetPassword.settingPasswordError());
  return {
    ...steps,
    ...action,
    start: async () => {
      if (await action.run(() => requestPasswordSetCode())) setStep('confirmEmail');
    },
    providePassword: async (token: string, newPassword: string) => {
      if (await action.run(() => setPassword(token, newPassword))) setStep('done');
    },
  } satisfies StepFlow<SetPasswordStep> & Record<string, unknown>;
}

const DELETE_CONFIRM_STEPS = ['start', 'confirmEmail', 'provideConfirmation', 'done'] as const;
export type DeleteAccountConfirmStep = (typeof DELETE_CONFIRM_STEPS)[number];

/**
 * Code-only deletion through the mailed link. A 409 (data that must be kept) is a warning, not an
 * error: the next confirmation is sent with `force`.
 */
export function useDeleteAccountConfirmData(initial: DeleteAccountConfirmStep = 'start') {
  const { setStep, ...steps } = useSteps(DELETE_CONFIRM_STEPS, initial);
  const [dataWarning, setDataWarning] = useState(false);
  const t = getTranslation().DeleteAccountConfirm;
  const action = useAccountAction(t.error(), (error) => {
    if (error instanceof ServerPaymentError) return t.paymentRequiredError();
    if (errorCode(error) === 409) return '';
    return undefined;
  });
  return {
    ...steps,
    ...action,
    dataWarning,
    start: async () => {
      if (await action.run(() => requestAccountDeleteCode())) setStep('confirmEmail');
    },
    confirm: async (code: string) => {
      const deleted = await action.run(async () => {
        try {
          await deleteAccountWithCode(code, dataWarning);
        } catch (error) {
          if (error instanceof ServerConflictError || errorCode(error) === 409) setDataWarning(true);
          throw error;
        }
      });
      if (deleted) setStep('done');
    },
  } satisfies StepFlow<DeleteAccountConfirmStep> & Record<string, unknown>;
}

/**
 * Deletion with password, or of an account not yet confirmed. The warning about kept data shows from
 * the start when a return was sent (the deletion is then forced), and after a 409.
 */
export function useDeleteAccountData() {
  const user = useUser();
  const sentBefore = useYears().some((year) => year.status === 'sent');
  const [conflict, setConflict] = useState(false);
  const [paymentPending, setPaymentPending] = useState(false);
  const t = getTranslation().DeleteAccount;
  const action = useAccountAction(t.failureSubject(), (error) => {
    if (error instanceof ServerPasswordError) return t.pwIncorrectError();
    if (error instanceof ServerPaymentError || errorCode(error) === 409) return '';
    return undefined;
  });
  const dataWarning = sentBefore || conflict;
  return {
    ...action,
    pending: user.state === 'pending',
    dataWarning,
    paymentPending,
    submit: (password: string) =>
      action.run(async () => {
        setPaymentPending(false);
        try {
          if (user.state === 'pending') await deleteAccountPending();
          else await deleteAccount(password, dataWarning);
        } catch (error) {
          if (error instanceof ServerPaymentError) setPaymentPending(true);
          if (errorCode(error) === 409) setConflict(true);
          throw error;
        }
      }),
  };
}

/** Changing the password of an account that has one. */
export function usePasswordData() {
  const t = getTranslation().Password;
  const action = useAccountAction(t.headline(), (error) =>
    error instanceof ServerPasswordError ? t.oldPasswordNotCorrect() : undefined,
  );
  return {
    ...action,
    /** Answers whether the password was changed; old and new must differ (nothing is sent otherwise). */
    change: async (oldPassword: string, newPassword: string) => {
      if (oldPassword === newPassword) {
        action.setError(t.serverError());
        return false;
      }
      return action.run(() => updatePassword(oldPassword, newPassword));
    },
  };
}
