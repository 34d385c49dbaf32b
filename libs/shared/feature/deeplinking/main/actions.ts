// Setting, replacing and dropping the pending deep-link action.
import type { AsyncAction } from '@quorvanta/util';
import { setDeepLinkActionAction, type DeeplinkingState } from '../state/deeplinkingState';
import { catalogueAction, type DeepLinkAction, type DeepLinkActionName } from './catalogue';
import { isValidDeepLink, parseUrl } from './parseUrl';

export interface DeeplinkingRoot {
  deeplinking: DeeplinkingState;
}

export const getDeepLinkAction = (state: DeeplinkingRoot): DeepLinkAction | undefined =>
  state.deeplinking.deepLinkAction;
export const getLastDeepLinkAction = (state: DeeplinkingRoot): DeepLinkAction | undefined =>
  state.deeplinking.lastAction;

/** A new action replaces a pending one; nothing clears it. */
export const setDeepLinkAction = (action: DeepLinkAction | undefined) => setDeepLinkActionAction(action);

/** Makes the catalogue entry of `name` the pending action. */
export const executeAction = (name: DeepLinkActionName, payload: Record<string, string> = {}) =>
  setDeepLinkActionAction(catalogueAction(name, payload));

/** For a link this application answers: its action (or none) becomes the pending one. Answers whether it did. */
export const setDeepLink =
  (link: string): AsyncAction<boolean, DeeplinkingRoot> =>
  async (dispatch) => {
    if (!isValidDeepLink(link)) return false;
    dispatch(setDeepLinkActionAction(parseUrl(link)));
    return true;
  };

/** Drops the pending action when it is marked to go away on `marker` ("registration"). */
export const removeDeepLinkActionOn =
  (marker: string): AsyncAction<void, DeeplinkingRoot> =>
  async (dispatch, getState) => {
    if (getDeepLinkAction(getState())?.removeOn?.includes(marker)) dispatch(setDeepLinkActionAction(undefined));
  };
