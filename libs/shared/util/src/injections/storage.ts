// The storages every library uses; in memory until the application installs web storage at load.
import type { StorageType } from '../storage/storageType';
import { createMemoryArea, createWebStorage } from '../storage/webStorage';

const memory = createMemoryArea();
const sessionMemory = createMemoryArea();
let storage: StorageType = createWebStorage(() => memory);
let sessionStorage: StorageType = createWebStorage(() => sessionMemory);

export function setStorage(value: StorageType): void {
  storage = value;
}

export function getStorage(): StorageType {
  return storage;
}

/** Storage that ends with the browser session (the web build's sessionStorage). */
export function setSessionStorage(value: StorageType): void {
  sessionStorage = value;
}

export function getSessionStorage(): StorageType {
  return sessionStorage;
}
