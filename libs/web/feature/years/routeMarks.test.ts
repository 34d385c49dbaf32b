import { describe, expect, it } from 'vitest';
import { isChatPageRoute, isTaxReturnRoute } from './routeMarks';

describe('route marks', () => {
  it.each([
    ['/steuerjahr', true],
    ['/steuerjahr/2023/dashboard', true],
    ['/jahr/y1/abschnitt/t1', true],
    ['/jahresabschluss', false],
    ['/steuerjahre', false],
    ['/weiterleitung/jahr/2023', false],
    ['/', false],
  ])('tax return route: %s → %s', (pathname, expected) => {
    expect(isTaxReturnRoute(pathname)).toBe(expected);
  });

  it.each([
    ['/steuerjahr/[id]', true],
    ['/jahr/[yearId]', true],
    ['/jahr/[yearId]/abschnitt/[taskId]', false],
    ['/steuerjahr', false],
    [undefined, false],
  ])('chat page: %s → %s', (pattern, expected) => {
    expect(isChatPageRoute(pattern)).toBe(expected);
  });
});
