import { describe, expect, it } from 'vitest';
import { pickWeighted, ratingLink } from './storeRating';
import links from './ratingLinks.json';

describe('rating prompt', () => {
  const options = [
    { url: 'a', weight: 50 },
    { url: 'b', weight: 50 },
  ];
  it.each([
    [0, 'a'],
    [49.9, 'a'],
    [50, 'b'],
    [99.9, 'b'],
  ])('a random %s picks %s', (random, url) => {
    expect(pickWeighted(options, random).url).toBe(url);
  });

  it('picks a review site in the web build by weight', () => {
    expect(ratingLink(undefined, () => 0)).toBe(links.reviewSites[0].url);
    expect(ratingLink(undefined, () => 0.999)).toBe(links.reviewSites[1].url);
  });
});
