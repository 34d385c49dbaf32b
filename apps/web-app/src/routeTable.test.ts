import { describe, expect, it } from 'vitest';
import { matchRoute, normalisePath, pageFileOf } from './routeTable';

const patterns = ['/', '/404', '/jahr/[yearId]', '/jahr/[yearId]/abschnitt/[taskId]', '/jahr/neu'];

describe('route table', () => {
  it.each([
    ['/', '/', {}],
    ['/index.html', '/', {}],
    ['/jahr/123', '/jahr/[yearId]', { yearId: '123' }],
    ['/jahr/123/', '/jahr/[yearId]', { yearId: '123' }],
    ['/jahr/neu', '/jahr/neu', {}],
    ['/jahr/2024/abschnitt/a%20b', '/jahr/[yearId]/abschnitt/[taskId]', { yearId: '2024', taskId: 'a b' }],
    ['/jahr/[yearId].html', '/jahr/[yearId]', { yearId: '[yearId]' }],
  ])('maps %s onto %s', (path, pattern, params) => {
    expect(matchRoute(path, patterns)).toEqual({ pattern, params });
  });

  it('finds no route for unknown or partial paths', () => {
    expect(matchRoute('/unbekannt', patterns)).toBeUndefined();
    expect(matchRoute('/jahr/1/abschnitt', patterns)).toBeUndefined();
  });

  it('names page files with bracketed segments kept', () => {
    expect(pageFileOf('/')).toBe('index.html');
    expect(pageFileOf('/jahr/[yearId]/abschnitt/[taskId]')).toBe('jahr/[yearId]/abschnitt/[taskId].html');
    expect(normalisePath('/a/index.html')).toBe('/a');
  });
});
