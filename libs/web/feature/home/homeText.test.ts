import { describe, expect, it } from 'vitest';
import type { LocalisedText } from '@quorvanta/feature/ui';
import { homeTextFor } from './homeText';

describe('the home text', () => {
  it.each<{ name: string; texts?: LocalisedText; locale: string; expected?: string }>([
    { name: 'none configured', texts: undefined, locale: 'en', expected: undefined },
    { name: 'the user’s language', texts: { de: 'Hallo', en: 'Hi' }, locale: 'en', expected: 'Hi' },
    { name: 'the German base for a missing language', texts: { de: 'Hallo' }, locale: 'en', expected: 'Hallo' },
    { name: 'nothing for a blank text', texts: { de: 'Hallo', en: '  ' }, locale: 'en', expected: undefined },
  ])('$name', ({ texts, locale, expected }) => {
    expect(homeTextFor(texts, locale)).toBe(expected);
  });
});
