// How links in rendered texts open. The application installs its handler once, outermost (deep links
// become in-app actions there); without one, web and mail links open outside the application.
import { createContext, useContext, type ReactNode } from 'react';
import { openExternalLink } from '@quorvanta/web-util';

export type OpenLink = (href: string) => void;

/** Links that may leave the application; anything else (javascript:, file:, relative paths) is not opened. */
export const isExternalLink = (href: string): boolean => /^(https?:\/\/|mailto:|tel:)/i.test(href);

export const openExternalOnly: OpenLink = (href) => {
  if (isExternalLink(href)) void openExternalLink(href);
};

const LinkContext = createContext<OpenLink>(openExternalOnly);

export function LinkProvider({ openLink, children }: { openLink: OpenLink; children: ReactNode }) {
  return <LinkContext.Provider value={openLink}>{children}</LinkContext.Provider>;
}

export const useOpenLink = (): OpenLink => useContext(LinkContext);
