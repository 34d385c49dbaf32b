// The product's website and social media profiles (product configuration).
export const SOCIAL_LINKS = [
  ['Website', 'https://www.quorvanta.de'],
  ['Instagram', 'https://www.instagram.com/quorvanta'],
  ['Facebook', 'https://www.facebook.com/quorvanta'],
  ['Twitter', 'https://twitter.com/quorvanta'],
] as const;
