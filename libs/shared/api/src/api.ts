// The back end as one object: one operation per endpoint, plus the pipeline for features with
// endpoints of their own.
import { accountEndpoints } from './endpoints/account';
import { sortAutocompleteOptions } from './endpoints/autocomplete';
import { chatEndpoints } from './endpoints/chat';
import { contentEndpoints } from './endpoints/content';
import { deviceEndpoints } from './endpoints/devices';
import { mapEndpoints } from './endpoints/maps';
import { paymentEndpoints } from './endpoints/payment';
import { submissionEndpoints } from './endpoints/submission';
import { documentEndpoints, surveyEndpoints } from './endpoints/surveys';
import { vastEndpoints } from './endpoints/vast';
import { emitMessages, emptyMessageQueue, onMessages } from './events';
import { fetchIt } from './fetchIt';
import { onTokens, updateTokens } from './tokens';

export const Api = {
  fetchIt,
  ...accountEndpoints,
  ...deviceEndpoints,
  ...chatEndpoints,
  ...submissionEndpoints,
  ...paymentEndpoints,
  ...vastEndpoints,
  ...surveyEndpoints,
  ...mapEndpoints,
  ...documentEndpoints,
  ...contentEndpoints,
  sortAutocompleteOptions,
  onMessages,
  emitMessages,
  emptyMessageQueue,
  onTokens,
  updateTokens,
};

export type ApiType = typeof Api;
