// The translation object screens call: `t.Login.loginError()`, `t.date.daysAgo(someDate)`.
import { catalogueSection, sections, type Catalogue, type SectionName } from './catalogue';
import type { Locale } from './locale';
import type { SectionTree } from './section';
import { renderTemplate, valuesFromArguments } from './template';
import type { TemplateFunction } from './templateTypes';

type Translate<T> = { readonly [K in keyof T]: T[K] extends string ? TemplateFunction<T[K]> : Translate<T[K]> };

export type Translation = Translate<Catalogue>;

function translateTree(tree: SectionTree): unknown {
  return Object.fromEntries(
    Object.entries(tree).map(([key, entry]) => [
      key,
      typeof entry === 'string'
        ? (...args: unknown[]) => renderTemplate(entry, valuesFromArguments(args))
        : translateTree(entry),
    ]),
  );
}

/** Each section is built on first access and then kept, so screens that hold a section see a stable object. */
export function buildTranslation(locale: Locale): Translation {
  const built = new Map<SectionName, unknown>();
  const translation = {};
  for (const name of Object.keys(sections) as SectionName[]) {
    Object.defineProperty(translation, name, {
      enumerable: true,
      get: () => {
        if (!built.has(name)) built.set(name, translateTree(catalogueSection(locale, name)));
        return built.get(name);
      },
    });
  }
  return Object.freeze(translation) as Translation;
}

/** Before the first locale is set: every key path answers with an empty text, so screens can render during start-up. */
function emptyFallback(): Translation {
  const answer: object = new Proxy(() => '', { get: (_target, key) => (key === 'then' ? undefined : answer) });
  return answer as Translation;
}

export const emptyTranslation: Translation = emptyFallback();
