// The back end's place search as the application's places provider. Suggestions per query text and
// addresses per place id do not change while the page lives, so both are kept; a typed-in address
// is geocoded afresh every time.
import { cached, type PlacesProvider } from '@quorvanta/util';
import { mapEndpoints } from './endpoints/maps';
import type { Address } from './modules/requests';

export interface BackendPlacesProvider extends PlacesProvider {
  placeDetails(id: string): Promise<unknown>;
  geocode(address: Address): Promise<unknown>;
}

const FOR_THE_PAGE = Number.POSITIVE_INFINITY;

export function createPlacesProvider(
  endpoints: Pick<typeof mapEndpoints, 'places' | 'placeDetails' | 'geocode'> = mapEndpoints,
): BackendPlacesProvider {
  const places = cached((input: string) => endpoints.places({ input })).get(FOR_THE_PAGE);
  const details = cached((id: string) => endpoints.placeDetails(id)).get(FOR_THE_PAGE);
  return {
    places: ({ input }) => places(input),
    placeDetails: (id) => details(id),
    geocode: (address) => endpoints.geocode(address),
  };
}
