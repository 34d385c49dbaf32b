// Address suggestions for the address answer (a place-search service in the application).

export interface PlacePrediction {
  id: string;
  mainText: string;
  secondaryText: string;
  address?: unknown;
}

export interface PlacesProvider {
  places(request: { input: string }): Promise<PlacePrediction[]>;
}

let provider: PlacesProvider | undefined;

export function setPlacesProvider(value: PlacesProvider): void {
  provider = value;
}

export function getPlaces(): PlacesProvider {
  if (!provider) throw new Error('Use setPlacesProvider to set the places provider');
  return provider;
}
