import { describe, expect, it } from 'vitest';
import { getRoute } from './routes';

describe('getRoute', () => {
  it.each([
    { route: '/profil/email', expected: '/profil/email' },
    { route: { pattern: '/jahr/[yearId]', params: { yearId: 'y-1' } }, expected: '/jahr/y-1' },
    {
      route: { pattern: '/jahr/[yearId]/abschnitt/[taskId]', params: { yearId: 'a b', taskId: 7 } },
      expected: '/jahr/a%20b/abschnitt/7',
    },
    {
      route: { pattern: '/account/confirm', query: { name: 'Zoë & Co', skip: undefined } },
      expected: '/account/confirm?name=Zo%C3%AB+%26+Co',
    },
  ])('$expected', ({ route, expected }) => {
    expect(getRoute(route as Parameters<typeof getRoute>[0])).toBe(expected);
  });

  it('refuses a pattern whose parameter is missing', () => {
    expect(() => getRoute({ pattern: '/jahr/[yearId]', params: { yearId: '' } })).toThrow(
      'needs the parameter "yearId"',
    );
  });
});
