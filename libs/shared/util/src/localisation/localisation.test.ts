// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { act, render } from '@testing-library/react';
import { createElement } from 'react';
import { getLocale, getLanguageInfo, getTranslation, setLocale, Translations, useLocale } from './localisation';
import { sections, type SectionName } from './catalogue';
import { placeholderNames } from './template';
import { events } from '../events/coreEvents';
import { getStorage } from '../injections/storage';
import { getLanguage, setLanguageProvider } from '../injections/language';
import type { SectionTree } from './section';

function entries(tree: SectionTree, path = ''): [string, string][] {
  return Object.entries(tree).flatMap(([key, value]) =>
    typeof value === 'string' ? [[path + key, value] as [string, string]] : entries(value, `${path}${key}.`),
  );
}

describe('catalogue', () => {
  it('has the same keys and placeholders in both languages', () => {
    for (const name of Object.keys(sections) as SectionName[]) {
      const german = entries(sections[name].de);
      const english = new Map(entries(sections[name].en));
      expect([...english.keys()], name).toEqual(german.map(([key]) => key));
      for (const [key, text] of german) {
        expect(placeholderNames(english.get(key)!).sort(), `${name}.${key}`).toEqual(placeholderNames(text).sort());
      }
    }
  });

  it('makes an unknown key or a missing value a type error', () => {
    const t = getTranslation();
    // @ts-expect-error the section has no such key
    void (() => t.MissingConnection.noSuchKey);
    // @ts-expect-error the template needs a date
    void (() => t.date.formatted());
    void (() => t.date.formatted({ value: new Date() }));
  });
});

describe('locale switching', () => {
  it('answers every key path with an empty text before the first locale is set', () => {
    const t = getTranslation() as unknown as Record<string, Record<string, (...args: unknown[]) => string>>;
    expect(t.MissingConnection.tryAgain()).toBe('');
    expect(t.NotASection.notAKey(1, 2)).toBe('');
    expect(getLocale()).toBe('de');
  });

  it('switches the texts, tells every listener and stores the locale', async () => {
    const localeChanges = vi.fn();
    const languageSet = vi.fn();
    const offLocale = events.on('locale.change', localeChanges);
    const offLanguage = events.on('language.set', languageSet);
    setLanguageProvider({ getTranslations: () => getTranslation().botLibrary, getLanguage: getLocale });

    await setLocale('en');
    expect(getTranslation().MissingConnection.tryAgain()).toBe('Try again');
    expect(getLanguage()).toBe('en');
    expect(await getStorage().getItem('locale')).toBe('en');

    await setLocale('en');
    await setLocale('de');
    expect(getTranslation().MissingConnection.tryAgain()).toBe('Erneut versuchen');
    expect(localeChanges.mock.calls).toEqual([['en'], ['en'], ['de']]);
    // The language injection only reports real changes.
    expect(languageSet.mock.calls).toEqual([['en'], ['de']]);
    offLocale();
    offLanguage();
  });

  it('builds each section once per switch', async () => {
    await setLocale('de');
    const t = getTranslation();
    expect(t.FatalCrash).toBe(t.FatalCrash);
    await setLocale('de');
    expect(getTranslation().FatalCrash).not.toBe(t.FatalCrash);
  });

  it('names languages in the current language', async () => {
    await setLocale('de');
    expect(getLanguageInfo('en').name).toBe('Englisch');
    await setLocale('en');
    expect(getLanguageInfo('de').name).toBe('German');
  });

  it('re-renders screens on a switch', async () => {
    await setLocale('de');
    function Probe() {
      const locale = useLocale();
      return createElement(Translations, {
        children: (t) => `${locale}: ${t.FatalCrash.tryAgain()}`,
      });
    }
    const view = render(createElement(Probe));
    expect(view.container.textContent).toBe('de: Erneut versuchen');
    await act(() => setLocale('en'));
    expect(view.container.textContent).toBe('en: Try again');
    view.unmount();
  });
});
