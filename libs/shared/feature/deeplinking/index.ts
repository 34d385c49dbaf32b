// Public surface of the deep-link feature: the action catalogue, link parsing and the pending action.
import { bindAllSelectors, bindAllToState, events, getStore, useSelector } from '@quorvanta/util';
import * as actions from './main/actions';
import type { DeeplinkingRoot } from './main/actions';

export * from './state/deeplinkingState';
export * from './main/catalogue';
export * from './main/parseUrl';
export type { DeeplinkingRoot } from './main/actions';

export const deeplinkingActions = actions;

export const { setDeepLinkAction, executeAction, setDeepLink, removeDeepLinkActionOn } = bindAllToState({
  setDeepLinkAction: actions.setDeepLinkAction,
  executeAction: actions.executeAction,
  setDeepLink: actions.setDeepLink,
  removeDeepLinkActionOn: actions.removeDeepLinkActionOn,
});

export const { getDeepLinkAction, getLastDeepLinkAction } = bindAllSelectors<
  DeeplinkingRoot,
  { getDeepLinkAction: typeof actions.getDeepLinkAction; getLastDeepLinkAction: typeof actions.getLastDeepLinkAction }
>({ getDeepLinkAction: actions.getDeepLinkAction, getLastDeepLinkAction: actions.getLastDeepLinkAction });

export const useDeepLinkAction = () => useSelector(actions.getDeepLinkAction);

let removalSubscribed = false;
/** Pending actions marked for it go away when "deepLinking:remove" names their marker. Call once at load. */
export function subscribeDeepLinkRemoval(): void {
  if (removalSubscribed) return;
  removalSubscribed = true;
  events.on('deepLinking:remove', (marker) =>
    getStore<DeeplinkingRoot>().dispatch(actions.removeDeepLinkActionOn(marker)),
  );
}
