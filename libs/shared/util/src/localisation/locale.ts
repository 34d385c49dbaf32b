export const LOCALES = ['de', 'en'] as const;
export type Locale = (typeof LOCALES)[number];
/** The base locale: the reference catalogue and the language before anything else is known. */
export const BASE_LOCALE: Locale = 'de';

export function isLocale(value: unknown): value is Locale {
  return (LOCALES as readonly unknown[]).includes(value);
}
