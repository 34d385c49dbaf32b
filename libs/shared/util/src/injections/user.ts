// The signed-in user as the request pipeline sees it.

export interface AccessToken {
  accessToken: string;
  tokenType: string;
}

export interface UserType {
  getAccessToken: () => AccessToken | Promise<AccessToken>;
  refreshToken: string;
  user: { id: string };
}

const signedOut = (): UserType => ({
  getAccessToken: () => ({ accessToken: '', tokenType: '' }),
  refreshToken: '',
  user: { id: '' },
});

let user: UserType = signedOut();

/** Replaces the user; null restores the signed-out default. */
export function setUser(value: UserType | null): void {
  user = value ?? signedOut();
}

export function updateUser(changes: Partial<UserType>): void {
  user = { ...user, ...changes };
}

export function getUser(): UserType {
  return user;
}
