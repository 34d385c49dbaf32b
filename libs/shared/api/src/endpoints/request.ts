// Small builders shared by the endpoint modules.
import { getConfig, type HttpMethod, type RequestConfig } from '@quorvanta/util';

/** A request with a JSON body. */
export function withJson(method: HttpMethod, body: unknown, extra: RequestConfig = {}): RequestConfig {
  return { ...extra, method, body: JSON.stringify(body) };
}

export function isDebug(): boolean {
  return Boolean(getConfig().debug);
}
