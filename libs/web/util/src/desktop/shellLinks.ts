// Links the shell hands to the page ("scheme-request-received"): from the start argument and from later
// starts of the program. They are received from the moment the page loads and kept, in order, until the
// page's deep-link handling takes them, so a link that arrives before the screens are ready is not lost.
import { listenShell } from './shellBridge';

export const SCHEME_REQUEST_EVENT = 'scheme-request-received';

type LinkHandler = (link: string) => void;

let started = false;
const waiting: string[] = [];
const handlers = new Set<LinkHandler>();

/** Shown in the console without its query: links carry sign-in and confirmation codes there. */
function withoutQuery(link: string): string {
  const query = link.indexOf('?');
  return query < 0 ? link : `${link.slice(0, query)}?…`;
}

function receive(payload: unknown): void {
  if (typeof payload !== 'string') return;
  console.debug(`${SCHEME_REQUEST_EVENT}: ${withoutQuery(payload)}`);
  if (handlers.size === 0) {
    waiting.push(payload);
    return;
  }
  for (const handler of [...handlers]) handler(payload);
}

/** Starts receiving links; call once at page load in the desktop build. Later calls do nothing. */
export function startShellLinks(): void {
  if (started) return;
  started = true;
  listenShell(SCHEME_REQUEST_EVENT, receive);
}

/** Delivers every link received so far, then each new one. Returns the function that stops delivery. */
export function onShellLink(handler: LinkHandler): () => void {
  startShellLinks();
  handlers.add(handler);
  for (const link of waiting.splice(0)) handler(link);
  return () => {
    handlers.delete(handler);
  };
}

/** Forgets all state (tests only). */
export function resetShellLinksForTest(): void {
  started = false;
  waiting.length = 0;
  handlers.clear();
}
