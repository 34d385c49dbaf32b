// Place search, geocoding and the map picture.
import { getConfig, getRequestHandler, type HttpResponse } from '@quorvanta/util';
import { fetchIt, getAuthorizationHeader } from '../fetchIt';
import { withQuery } from '../qs';
import type { Address } from '../modules/requests';
import type { PlaceAnswer } from '../records';
import { withJson } from './request';

export interface MapImageOptions {
  lat: number;
  lng: number;
  theme: 'dark' | 'light';
}

export const mapEndpoints = {
  /** An answer without `address` means the address could not be found. */
  geocode: async (address: Address) =>
    (await fetchIt<{ address?: unknown }>('maps/place/geocode', withJson('POST', { address }))).address,

  places: async (options: { input: string }): Promise<PlaceAnswer[]> =>
    (await fetchIt<{ predictions: PlaceAnswer[] }>(withQuery('maps/place/predictions', options))).predictions,

  placeDetails: async (id: string) =>
    (await fetchIt<{ address: unknown }>(withQuery('maps/place/predictions/details', { id }))).address,

  getMapImageUrl: ({ lat, lng, theme }: MapImageOptions): string =>
    withQuery(`${getConfig().apiUrl}/maps/picture`, { lat, lng, theme }),

  /** The picture needs the raw answer, so it bypasses the pipeline; the token goes only to the back end. */
  placeImage: async (url: string): Promise<HttpResponse> => {
    const sameBackEnd = new URL(url).origin === new URL(getConfig().apiUrl).origin;
    return getRequestHandler()(url, { method: 'GET', headers: sameBackEnd ? await getAuthorizationHeader() : {} });
  },
};
