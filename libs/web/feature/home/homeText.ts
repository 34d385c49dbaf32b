// The remote home text: the user's language, else the German base; a blank text counts as none.
import type { LocalisedText } from '@quorvanta/feature/ui';

export function homeTextFor(texts: LocalisedText | undefined, locale: string): string | undefined {
  const text = texts?.[locale] ?? texts?.de;
  return text?.trim() ? text : undefined;
}
