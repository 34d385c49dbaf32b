// The application's store: the root store with the middlewares of the features that have them.
// A feature that brings a middleware adds it here, in its named place; the order is fixed by createRootStore.
import { createRootStore, type FeatureMiddlewares } from '@quorvanta/feature/store';
import { authenticationMiddleware, errorScreenMiddleware } from '@quorvanta/feature/profile';

const featureMiddlewares: FeatureMiddlewares = {
  authentication: authenticationMiddleware,
  errorScreen: errorScreenMiddleware,
};

export function createAppStore() {
  return createRootStore({ middlewares: featureMiddlewares });
}
