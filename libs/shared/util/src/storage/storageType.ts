// Asynchronous string key-value storage; values are always strings.

export interface StorageType {
  getItem(key: string): Promise<string | null>;
  getItems<K extends string>(keys: readonly K[]): Promise<Record<K, string | null>>;
  setItem(key: string, value: string): Promise<void>;
  setItems(values: Record<string, string>): Promise<void>;
  removeItem(key: string): Promise<void>;
  clear(): Promise<void>;
}

export type KeyValuePair = [key: string, value: string | null];

/** The web implementation's extras. */
export interface WebStorageType extends StorageType {
  multiGet(keys: readonly string[]): Promise<KeyValuePair[]>;
  multiSet(pairs: readonly (readonly [string, string])[]): Promise<void>;
  getAllKeys(): Promise<string[]>;
}
