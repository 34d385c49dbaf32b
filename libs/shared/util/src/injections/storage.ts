// The storage every library uses; in memory until the application installs web storage at load.
import type { StorageType } from '../storage/storageType';
import { createMemoryArea, createWebStorage } from '../storage/webStorage';

const memory = createMemoryArea();
let storage: StorageType = createWebStorage(() => memory);

export function setStorage(value: StorageType): void {
  storage = value;
}

export function getStorage(): StorageType {
  return storage;
}
