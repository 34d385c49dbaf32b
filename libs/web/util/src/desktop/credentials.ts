// The OAuth record of the desktop build lives in the system's credential store, not in web storage.
import { callShell } from './shellBridge';

const OAUTH_RECORD = 'oAuth2';

/** The stored record as it was stored, or undefined when there is none. */
export async function loadOAuthRecord(): Promise<string | undefined> {
  const value = await callShell('loadCredential', OAUTH_RECORD);
  return typeof value === 'string' ? value : undefined;
}

export async function storeOAuthRecord(record: string): Promise<void> {
  await callShell('storeCredential', OAUTH_RECORD, record);
}

export async function deleteOAuthRecord(): Promise<void> {
  await callShell('deleteCredential', OAUTH_RECORD);
}
