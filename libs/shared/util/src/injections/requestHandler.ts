// The function that performs HTTP requests for the API library; the platform's fetch by default.

export type HttpMethod = 'GET' | 'POST' | 'PUT' | 'DELETE' | 'OPTIONS' | 'PATCH';

export interface RequestConfig {
  method?: HttpMethod;
  headers?: Record<string, string>;
  body?: string | FormData | URLSearchParams;
  /** Milliseconds; passed through to the handler. The default handler enforces none. */
  timeout?: number;
}

export interface HttpResponse {
  ok: boolean;
  status: number;
  json(): Promise<unknown>;
  text(): Promise<string>;
  /** Binary bodies (the map picture); the platform's fetch has it. */
  blob?(): Promise<Blob>;
  headers: { get(name: string): string | null };
}

export type RequestHandler = (url: string, options: RequestConfig) => Promise<HttpResponse>;

const platformFetch: RequestHandler = (url, { timeout: _timeout, ...options }) => fetch(url, options);

let requestHandler: RequestHandler = platformFetch;

export function setRequestHandler(handler: RequestHandler): void {
  requestHandler = handler;
}

export function getRequestHandler(): RequestHandler {
  return requestHandler;
}
