// The current locale and translation object, and the screen hooks that follow them.
import { useSyncExternalStore, type ReactNode } from 'react';
import { events } from '../events/coreEvents';
import { notifyLanguage } from '../injections/language';
import { getStorage } from '../injections/storage';
import { StorageKeys } from '../storage/keys';
import { BASE_LOCALE, type Locale } from './locale';
import { buildTranslation, emptyTranslation, type Translation } from './translation';

let locale: Locale = BASE_LOCALE;
let translation: Translation = emptyTranslation;

/** Switches every screen to the locale, tells the libraries and remembers it across runs. */
export async function setLocale(next: Locale): Promise<void> {
  locale = next;
  notifyLanguage(next);
  translation = buildTranslation(next);
  await Promise.all([
    events.emit('locale.change', next),
    events.emit('translation.change', translation),
    getStorage().setItem(StorageKeys.locale, next),
  ]);
}

export function getLocale(): Locale {
  return locale;
}

export function getTranslation(): Translation {
  return translation;
}

const subscribeTranslation = (onChange: () => void) => events.on('translation.change', onChange);
const subscribeLocale = (onChange: () => void) => events.on('locale.change', onChange);

export function useTranslation(): Translation {
  return useSyncExternalStore(subscribeTranslation, getTranslation);
}

export function useLocale(): Locale {
  return useSyncExternalStore(subscribeLocale, getLocale);
}

/** Render element for places that need texts without hooks: `<Translations>{(t) => …}</Translations>`. */
export function Translations({ children }: { children: (translation: Translation) => ReactNode }): ReactNode {
  return children(useTranslation());
}

let flags: Partial<Record<Locale, string>> = {};

/** Flag images per locale, supplied by the application's assets. */
export function setLanguageFlags(images: Partial<Record<Locale, string>>): void {
  flags = { ...flags, ...images };
}

export interface LanguageInfo {
  locale: Locale;
  name: string;
  flag: string | undefined;
}

export function getLanguageInfo(of: Locale): LanguageInfo {
  return { locale: of, name: translation.Languages[of](), flag: of === 'en' ? flags.en : flags.de };
}
