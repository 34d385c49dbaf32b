// Message texts of the pipelines, looked up when a check runs so that a language switch applies at once.
import { getTranslations } from '@quorvanta/util';

export type BotTexts = ReturnType<typeof getTranslations>;

/** A message text, or a function that looks it up when needed. */
export type Text = string | (() => string);

export function texts(): BotTexts {
  return getTranslations();
}

/** A text without values, looked up lazily: `botText('requiredField')`. */
export function botText(
  key: { [K in keyof BotTexts]: BotTexts[K] extends () => string ? K : never }[keyof BotTexts],
): () => string {
  return () => (texts()[key] as () => string)();
}

export function resolveText(text: Text): string {
  return typeof text === 'function' ? text() : text;
}
