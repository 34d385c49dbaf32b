// Rewrites a relative back-end path before the request pipeline resolves it.

export type ApiUrlProvider = (path: string) => string;

let provider: ApiUrlProvider = (path) => path;

export function setApiProvider(value: ApiUrlProvider): void {
  provider = value;
}

export function getApiUrl(path: string): string {
  return provider(path);
}
