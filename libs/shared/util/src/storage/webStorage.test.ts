import { describe, expect, it } from 'vitest';
import { createMemoryArea, createWebStorage, type StorageArea } from './webStorage';
import { resetStorageOnSignOut } from './signOutReset';
import { loadStoredValues } from './useStorage';

// A storage area that fails like a disabled or full browser storage.
const failing: StorageArea = {
  getItem: () => {
    throw new Error('storage disabled');
  },
  setItem: () => {
    throw new Error('quota exceeded');
  },
  removeItem: () => {
    throw new Error('storage disabled');
  },
  clear: () => {
    throw new Error('storage disabled');
  },
  key: () => {
    throw new Error('storage disabled');
  },
  get length(): number {
    throw new Error('storage disabled');
  },
};

function memory() {
  const area = createMemoryArea();
  return createWebStorage(() => area);
}

describe('web storage', () => {
  it('swallows platform failures in single-key operations', async () => {
    const storage = createWebStorage(() => failing);
    await expect(storage.getItem('a')).resolves.toBeNull();
    await expect(storage.setItem('a', '1')).resolves.toBeUndefined();
    await expect(storage.removeItem('a')).resolves.toBeUndefined();
    await expect(storage.clear()).resolves.toBeUndefined();
    await expect(storage.multiGet(['a', 'b'])).resolves.toEqual([
      ['a', null],
      ['b', null],
    ]);
    await expect(storage.multiSet([['a', '1']])).resolves.toBeUndefined();
    await expect(storage.getAllKeys()).resolves.toEqual([]);
  });

  it('lets failures of getItems and setItems reach the caller', async () => {
    const storage = createWebStorage(() => failing);
    await expect(storage.getItems(['a'])).rejects.toThrow('storage disabled');
    await expect(storage.setItems({ a: '1' })).rejects.toThrow('quota exceeded');
  });

  it('reads and writes several keys at once', async () => {
    const storage = memory();
    await storage.setItems({ a: '1', b: '2' });
    await storage.multiSet([['c', '3']]);
    expect(await storage.getItems(['a', 'c', 'missing'])).toEqual({ a: '1', c: '3', missing: null });
    expect(await storage.multiGet(['b'])).toEqual([['b', '2']]);
    expect((await storage.getAllKeys()).sort()).toEqual(['a', 'b', 'c']);
  });
});

describe('sign-out reset', () => {
  it('keeps the device id and the developer settings and drops everything else', async () => {
    const storage = memory();
    await storage.setItems({
      deviceId: 'device-1',
      ENV: 'staging',
      debug: '1',
      devmenu: '0',
      oAuth2: '{}',
      userId: 'u1',
      locale: 'en',
      featureFlags: '{}',
      'client.ui.seen': 'true',
    });
    await resetStorageOnSignOut(storage);
    expect(Object.fromEntries(await storage.multiGet(await storage.getAllKeys()))).toEqual({
      deviceId: 'device-1',
      ENV: 'staging',
      debug: '1',
      devmenu: '0',
    });
  });

  it('does not invent kept keys that were never stored', async () => {
    const storage = memory();
    await storage.setItems({ deviceId: 'device-1', userId: 'u1' });
    await resetStorageOnSignOut(storage);
    expect(await storage.getAllKeys()).toEqual(['deviceId']);
  });
});

describe('time-stamp entries', () => {
  const HOUR = 60 * 60 * 1000;
  const now = Date.UTC(2024, 5, 1, 12);

  it('deletes stamps that are missing, zero or older than the time-out and skips them', async () => {
    const storage = memory();
    await storage.setItems({
      'banner.fresh': String(now - 23 * HOUR),
      'banner.stale': String(now - 25 * HOUR),
      'banner.zero': '0',
      'banner.garbage': 'yesterday',
      other: String(now),
    });
    const values = await loadStoredValues(storage, { prefix: 'banner.' }, 24 * HOUR, now);
    expect(values).toEqual({ fresh: String(now - 23 * HOUR) });
    expect((await storage.getAllKeys()).sort()).toEqual(['banner.fresh', 'other']);
  });

  it('loads one key by prefix and name, without a time-out as it is', async () => {
    const storage = memory();
    await storage.setItems({ 'invite.timeout': 'x', 'invite.other': 'y' });
    expect(await loadStoredValues(storage, { prefix: 'invite.', name: 'timeout' })).toEqual({ timeout: 'x' });
  });

  it('needs a name or a prefix', async () => {
    await expect(loadStoredValues(memory(), {})).rejects.toThrow('name or prefix must be set');
  });
});
