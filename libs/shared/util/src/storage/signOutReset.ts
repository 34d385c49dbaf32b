import type { StorageType } from './storageType';
import { KEYS_KEPT_AT_SIGN_OUT } from './keys';

/**
 * Clears the storage at sign-out but writes the device identity and the developer settings back,
 * so tokens, user id, locale and feature flags are gone while the installation stays the same.
 */
export async function resetStorageOnSignOut(storage: StorageType): Promise<void> {
  const kept = await storage.getItems(KEYS_KEPT_AT_SIGN_OUT);
  await storage.clear();
  const present = Object.entries(kept).filter((entry): entry is [string, string] => entry[1] !== null);
  if (present.length) await storage.setItems(Object.fromEntries(present));
}
