// Changes of the account the profile screens and the mailed links make: address, password, devices
// and deletion. Failures reach the caller as the errors of ./errors (texts ready to show), or as the
// back end's error where the screen decides (conflicts, connection failures).
import { Api, BadRequestError, errorCode, type DeviceEntry } from '@quorvanta/api';
import { getLoggingProvider, getTranslation, track } from '@quorvanta/util';
import {
  deleteAccountFailed,
  deleteDeviceSucceeded,
  fetchDevicesSucceeded,
  updateEmailFailed,
  updateEmailSucceeded,
  updatePasswordFailed,
  updatePasswordSucceeded,
} from '../state/userState';
import { logout, refetchUser } from './actions';
import { ServerPasswordError, ServerPaymentError, ServerValidationError } from './errors';
import type { ProfileAsyncAction } from './profileRoot';
import { getUser } from './selectors';

/**
 * The refusal as a text to show: the entry of `byCode` for its status, the shared texts for a missing
 * connection and for too many requests, the back end's own message for bad input, else `fallback`.
 */
function refusal(error: unknown, byCode: Record<number, string>, fallback: string): ServerValidationError {
  const code = errorCode(error);
  const t = getTranslation().Profile;
  const shared: Record<number, string> = { 408: t.connectionError(), 429: t.tooManyAttempts() };
  const known = code === undefined ? undefined : (byCode[code] ?? shared[code]);
  const message = known ?? (error instanceof BadRequestError ? error.message : fallback);
  return new ServerValidationError(message, code);
}

/** A wrong password (401) becomes a ServerPasswordError, anything else a refusal. */
function passwordRefusal(error: unknown, fallback: string): Error {
  if (errorCode(error) === 401) return new ServerPasswordError();
  return refusal(error, { 409: getTranslation().deepLinkingModule.emailAlreadyInUse() }, fallback);
}

/** Mails a confirmation link to `email`; confirmed, it becomes the account's address (checked by password). */
export const updateEmail =
  (email: string, password: string): ProfileAsyncAction =>
  async (dispatch, getState) => {
    try {
      const user = await Api.updateEmail(getUser(getState()).email, password, email);
      dispatch(updateEmailSucceeded({ user }));
    } catch (error) {
      dispatch(updateEmailFailed({ error: errorCode(error) ?? 0 }));
      throw passwordRefusal(error, getTranslation().Email.error());
    }
  };

/** An account not yet confirmed replaces its address and gets the activation mail there. */
export const updateEmailPending =
  (email: string): ProfileAsyncAction =>
  async (dispatch) => {
    try {
      const user = await Api.updateEmailPending(email);
      dispatch(updateEmailSucceeded({ user }));
    } catch (error) {
      dispatch(updateEmailFailed({ error: errorCode(error) ?? 0 }));
      throw passwordRefusal(error, getTranslation().Email.error());
    }
  };

/** Code-only accounts: mails a link to the current address that lets the user name a new one. */
export const requestEmailChangeCode = (): ProfileAsyncAction => async () => {
  try {
    await Api.requestEmailChangeCode();
  } catch (error) {
    throw refusal(error, {}, getTranslation().Email.error());
  }
};

/** With the code of the link mailed to the old address: mails a confirmation link to `newEmail`. */
export const setEmail =
  (token: string, newEmail: string): ProfileAsyncAction =>
  async (dispatch) => {
    try {
      await Api.requestNewEmailChangeCode(token, newEmail);
    } catch (error) {
      dispatch(updateEmailFailed({ error: errorCode(error) ?? 0 }));
      const t = getTranslation();
      throw refusal(
        error,
        {
          409: t.deepLinkingModule.emailAlreadyInUse(),
          410: t.SetEmail.confirmationTimedOut(),
          428: t.SetEmail.confirmationNotFound(),
        },
        t.SetEmail.settingEmailError(),
      );
    }
  };

/** The link mailed to a new address: makes it the account's address. Reloads the user either way. */
export const confirmEmail =
  (code: string): ProfileAsyncAction =>
  async (dispatch) => {
    try {
      await Api.confirmEmail(code);
    } catch (error) {
      const t = getTranslation().deepLinkingModule;
      throw refusal(
        error,
        { 409: t.emailAlreadyInUse(), 410: t.confirmationTimedOut(), 428: t.confirmationNotFound() },
        t.errorConfirmingEmail(),
      );
    } finally {
      await dispatch(refetchUser()).catch(() => undefined);
    }
  };

/** Mails the link to set a first password to the account's address. */
export const requestPasswordSetCode = (): ProfileAsyncAction => async (_dispatch, getState) => {
  try {
    await Api.requestPasswordSetCode(getUser(getState()).email);
  } catch (error) {
    throw refusal(error, {}, getTranslation().SetPassword.settingPasswordError());
  }
};

/** With the code of a mailed link (first or forgotten password): sets `newPassword`, then reloads the user. */
export const setPassword =
  (token: string, newPassword: string): ProfileAsyncAction =>
  async (dispatch) => {
    try {
      await Api.setPassword(token, newPassword);
    } catch (error) {
      dispatch(updatePasswordFailed({ error: errorCode(error) ?? 0 }));
      const t = getTranslation().SetPassword;
      throw refusal(error, { 410: t.confirmationTimedOut(), 428: t.confirmationNotFound() }, t.settingPasswordError());
    }
    // A replaced password ends the account's sessions: the reload then signs this window out.
    await dispatch(refetchUser()).catch(() => undefined);
  };

/** Changes the password; the stored user has one afterwards whatever the answer says. */
export const updatePassword =
  (oldPassword: string, newPassword: string): ProfileAsyncAction =>
  async (dispatch, getState) => {
    try {
      const user = await Api.updatePassword(getUser(getState()).email, oldPassword, newPassword);
      dispatch(updatePasswordSucceeded({ user: { ...user, passwordSet: true } }));
    } catch (error) {
      dispatch(updatePasswordFailed({ error: errorCode(error) ?? 0 }));
      throw passwordRefusal(error, getTranslation().Password.oldPasswordNotCorrect());
    }
  };

/** Mails the link that removes the password (the account then signs in with mailed codes). */
export const requestPasswordDeleteCode = (): ProfileAsyncAction => async () => {
  try {
    await Api.requestPasswordDeleteCode();
  } catch (error) {
    throw refusal(error, {}, getTranslation().deepLinkingModule.errorDeletingPassword());
  }
};

/** The link that removes the password. Reloads the user either way. */
export const deletePassword =
  (code: string): ProfileAsyncAction =>
  async (dispatch) => {
    try {
      await Api.deletePassword(code);
    } catch (error) {
      const t = getTranslation().deepLinkingModule;
      throw refusal(error, { 410: t.confirmationTimedOut(), 428: t.confirmationNotFound() }, t.errorDeletingPassword());
    } finally {
      await dispatch(refetchUser()).catch(() => undefined);
    }
  };

/** The account is gone on the back end: tell tracking, then sign out without revoking (nothing is left to revoke). */
const signOutDeleted = (): ProfileAsyncAction => async (dispatch, getState) => {
  void track('account_deleted', { state: getUser(getState()).state || undefined });
  await dispatch(logout(true));
};

/**
 * Deletes an account with password (`force`: also when data must be kept). Refusals: 401 as
 * ServerPasswordError, 402 as ServerPaymentError, the 409 "data must be kept" as the back end's error.
 */
export const deleteAccount =
  (password: string, force = false): ProfileAsyncAction =>
  async (dispatch, getState) => {
    try {
      await Api.deleteAccount(getUser(getState()).email, password, force);
    } catch (error) {
      dispatch(deleteAccountFailed({ error }));
      const code = errorCode(error);
      if (code === 401) throw new ServerPasswordError();
      if (code === 402) throw new ServerPaymentError();
      throw error;
    }
    await dispatch(signOutDeleted());
  };

/** Deletes an account whose address was never confirmed. */
export const deleteAccountPending = (): ProfileAsyncAction => async (dispatch) => {
  try {
    await Api.deleteAccountPending();
  } catch (error) {
    dispatch(deleteAccountFailed({ error }));
    if (errorCode(error) === 402) throw new ServerPaymentError();
    throw error;
  }
  await dispatch(signOutDeleted());
};

/** Code-only accounts: mails the link that confirms the deletion. */
export const requestAccountDeleteCode = (): ProfileAsyncAction => async () => {
  try {
    await Api.requestAccountDeleteCode();
  } catch (error) {
    throw refusal(error, {}, getTranslation().DeleteAccountConfirm.error());
  }
};

/**
 * The deletion link. The 409 "data must be kept" comes as the back end's error (confirm again with
 * `force`), 402 as ServerPaymentError, the rest as refusals. Afterwards the user is reloaded: when the
 * deleted account was the one signed in here, that fails with 401 and signs out.
 */
export const deleteAccountWithCode =
  (code: string, force = false): ProfileAsyncAction =>
  async (dispatch) => {
    try {
      await Api.deleteAccountWithCode(code, force);
    } catch (error) {
      dispatch(deleteAccountFailed({ error }));
      const status = errorCode(error);
      if (status === 409) throw error;
      if (status === 402) throw new ServerPaymentError();
      const t = getTranslation().DeleteAccountConfirm;
      throw refusal(error, { 410: t.confirmationExpiredError(), 428: t.confirmationNotFoundError() }, t.error());
    }
    await dispatch(refetchUser());
  };

export const fetchDevices = (): ProfileAsyncAction<DeviceEntry[]> => async (dispatch) => {
  try {
    const devices = await Api.fetchDevices();
    dispatch(fetchDevicesSucceeded({ devices }));
    return devices;
  } catch (error) {
    getLoggingProvider().logMessage('Fetch devices failed', { type: 'debug' });
    throw error;
  }
};

/** Signs another device out (its sessions end), then reloads the list. */
export const deleteDevice =
  (deviceId: string): ProfileAsyncAction =>
  async (dispatch) => {
    try {
      await Api.deleteDevice(deviceId);
    } catch (error) {
      getLoggingProvider().logMessage('Delete Device failed', { type: 'debug' });
      throw error;
    }
    dispatch(deleteDeviceSucceeded({ deviceId }));
    await dispatch(fetchDevices()).catch(() => undefined);
  };
