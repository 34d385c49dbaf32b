// Keeps the OAuth token pair between runs; the application installs the web implementation at load.

export type PasswordType = 'oAuth2';

export interface Credentials {
  username: string;
  password: string;
  type: PasswordType;
}

export interface PasswordProviderType {
  setPassword(credentials: Credentials): Promise<void>;
  getPassword(type: PasswordType): Promise<Credentials | false>;
  resetPassword(type: PasswordType): Promise<boolean>;
}

const nothingKept: PasswordProviderType = {
  setPassword: async () => undefined,
  getPassword: async () => false,
  resetPassword: async () => true,
};

let provider: PasswordProviderType = nothingKept;

export function setPasswordProvider(value: PasswordProviderType): void {
  provider = value;
}

export function getPasswordProvider(): PasswordProviderType {
  return provider;
}
