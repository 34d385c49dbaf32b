// Texts and language for libraries that cannot use screen hooks (answer pipelines, request headers).
import { events } from '../events/coreEvents';
import type { Locale } from '../localisation/locale';
import type { Translation } from '../localisation/translation';

export interface LanguageProvider {
  /** The validation and action texts of the current catalogue. */
  getTranslations(): Translation['botLibrary'];
  getLanguage(): Locale;
}

let provider: LanguageProvider | undefined;
let announced: Locale | undefined;

export function setLanguageProvider(value: LanguageProvider): void {
  provider = value;
}

function installed(): LanguageProvider {
  if (!provider) throw new Error('Use setLanguageProvider to set the language provider');
  return provider;
}

export function getTranslations(): Translation['botLibrary'] {
  return installed().getTranslations();
}

export function getLanguage(): Locale {
  return installed().getLanguage();
}

/** Called on every locale switch; announces "language.set" only when the language really changed. */
export function notifyLanguage(locale: Locale): void {
  if (announced === locale) return;
  announced = locale;
  events.emit('language.set', locale).catch(() => undefined);
}
