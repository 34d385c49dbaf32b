// For tests: installs the catalogue's pipeline texts of one language and returns them.
import { buildTranslation, setLanguageProvider, type Locale } from '@quorvanta/util';
import type { BotTexts } from './pipeline/texts';

export function installTexts(locale: Locale = 'en'): BotTexts {
  const translation = buildTranslation(locale);
  setLanguageProvider({ getTranslations: () => translation.botLibrary, getLanguage: () => locale });
  return translation.botLibrary;
}
