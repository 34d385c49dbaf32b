// Title, description, language and favicon of the document, following the route and the language.
import { useEffect } from 'react';
import { useLocale, useTranslation, type Translation } from '@quorvanta/util';
import { useRouter } from '@quorvanta/web-hooks';
import type { RoutePattern } from './routeTable';

type SeoTitle = Exclude<keyof Translation['WebSeo'], 'product' | 'description'>;

export const PAGE_TITLES: Readonly<Record<RoutePattern, SeoTitle>> = {
  '/': 'home',
  '/404': 'notFound',
  '/steuerjahr': 'taxYear',
  '/steuerjahr/[id]': 'taxYear',
  '/jahr/[yearId]': 'taxYear',
  '/jahr/[yearId]/abschnitt/[taskId]': 'task',
  '/weiterleitung/jahr/[id]': 'taxYear',
  '/jahr/[yearId]/abschluss': 'review',
  '/jahr/[yearId]/ueberpruefen': 'review',
  '/jahr/[yearId]/vorschau': 'review',
  '/steuerjahr/[id]/abschluss': 'review',
  '/steuerjahr/[id]/vorschau': 'review',
  '/anmelden': 'login',
  '/willkommen': 'welcome',
  '/login/confirm/[lang]': 'login',
  '/account/confirm': 'confirmation',
  '/email/confirm/[lang]': 'confirmation',
  '/profil': 'profile',
  '/profil/name': 'profile',
  '/profil/email': 'profile',
  '/profil/email-setzen': 'profile',
  '/profil/passwort': 'profile',
  '/profil/passwort-setzen': 'profile',
  '/profil/geraete': 'profile',
  '/profil/benachrichtungen': 'profile',
  '/profil/sprache': 'profile',
  '/profil/account-loeschen': 'profile',
  '/profil/account-loeschen-erfolgreich': 'profile',
  '/profil/pincode': 'profile',
  '/password/confirm/[lang]': 'confirmation',
  '/password/delete/confirm/[lang]': 'confirmation',
  '/email/change/confirm/[lang]': 'confirmation',
  '/account/delete/confirm/[lang]': 'confirmation',
};

// The brand mark on the brand colour; the same in both colour modes, so it reads on light and dark tabs.
const FAVICON = `data:image/svg+xml,${encodeURIComponent(
  '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48"><rect width="48" height="48" rx="12" fill="#492AF9"/>' +
    '<circle cx="22" cy="22" r="11" fill="none" stroke="#fff" stroke-width="5"/>' +
    '<path d="M27 27 L35 35" stroke="#fff" stroke-width="5" stroke-linecap="round"/></svg>',
)}`;

function headElement<K extends 'meta' | 'link'>(
  tag: K,
  selector: string,
  init: (element: HTMLElementTagNameMap[K]) => void,
) {
  let element = document.head.querySelector<HTMLElementTagNameMap[K]>(selector);
  if (!element) {
    element = document.createElement(tag);
    init(element);
    document.head.appendChild(element);
  }
  return element;
}

export function PageMetadata() {
  const t = useTranslation().WebSeo;
  const locale = useLocale();
  const { pattern } = useRouter();
  const key = PAGE_TITLES[(pattern ?? '/404') as RoutePattern] ?? 'notFound';
  const title = `${t[key]()} – ${t.product()}`;
  const description = t.description();

  useEffect(() => {
    document.title = title;
  }, [title]);
  useEffect(() => {
    document.documentElement.lang = locale;
    headElement('meta', 'meta[name="description"]', (meta) => (meta.name = 'description')).content = description;
  }, [locale, description]);
  useEffect(() => {
    headElement('link', 'link[rel="icon"]', (link) => {
      link.rel = 'icon';
      link.type = 'image/svg+xml';
    }).href = FAVICON;
  }, []);
  return null;
}
