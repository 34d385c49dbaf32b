// Measures message heights before messages are stored; without a service every height is 0.

export interface PrerenderProvider {
  /** Heights in pixels by key; missing keys count as 0. */
  measureHeights(items: readonly unknown[]): Promise<Record<string, number>>;
}

let provider: PrerenderProvider = { measureHeights: async () => ({}) };

export function setPrerenderProvider(value: PrerenderProvider): void {
  provider = value;
}

export function getPrerenderProvider(): PrerenderProvider {
  return provider;
}
