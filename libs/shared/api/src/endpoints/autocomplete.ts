// Suggestions for search answers: the back end's lists, or the places provider for addresses.
import { getPlaces } from '@quorvanta/util';
import type { AutocompleteItem } from '../records';

/**
 * Options whose text contains the query (ignoring case) first, shorter ones before longer ones;
 * the others keep their order behind them.
 */
export function sortAutocompleteOptions<T extends Pick<AutocompleteItem, 'valueText'>>(
  options: readonly T[],
  query: string,
): T[] {
  const needle = query.toLowerCase();
  const matching = options.filter((o) => o.valueText.toLowerCase().includes(needle));
  const rest = options.filter((o) => !o.valueText.toLowerCase().includes(needle));
  return [...matching.sort((a, b) => a.valueText.length - b.valueText.length), ...rest];
}

export async function addressSuggestions(query: string): Promise<AutocompleteItem[]> {
  const predictions = await getPlaces().places({ input: query });
  return predictions.map((p) => ({
    id: p.id,
    valueText: p.mainText,
    title: p.mainText,
    subTitle: p.secondaryText,
    address: p.address,
    final: true,
  }));
}
