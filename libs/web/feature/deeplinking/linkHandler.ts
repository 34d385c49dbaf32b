// Links clicked in the application's texts: one that stands for a deep link runs as an in-app action
// (and is not followed); any other web or mail link opens outside the application.
import { deeplink, isValidDeepLink, parseUrl, setDeepLinkAction } from '@quorvanta/feature/deeplinking';
import { openExternalOnly } from '@quorvanta/design-system';

export function openLinkInApp(href: string): void {
  const link = href.startsWith('/') ? deeplink(href) : href;
  const action = isValidDeepLink(link) ? parseUrl(link) : undefined;
  if (action) setDeepLinkAction(action);
  else openExternalOnly(href);
}
