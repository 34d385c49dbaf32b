// The application's slices, each merged from the reducer maps of the features that contribute to it
// (a later map wins for a type present twice). Add a feature's map to its slice here.
import { combineReducers } from 'redux';
import { createReducer } from '@quorvanta/util';
import { profileReducers, userInitialState } from '../profile/state/userState';
import { chatInitialState, chatReducers, tasksInitialState, tasksReducers } from '@quorvanta/sdk';
import { appInitialState, uiReducers } from '../ui/state/appState';
import { featureFlagsInitialState, featureFlagsReducers } from '../ui/state/featureFlagsState';
import { dealsReducers, shopInitialState } from '../payment/state/shopState';
import {
  submissionChatReducers,
  submissionInitialState,
  submissionReducers,
} from '../submission/state/submissionState';
import { deeplinkingInitialState, deeplinkingReducers } from '../deeplinking/state/deeplinkingState';
import { referralInitialState, referralReducers } from '../referral/state/referralState';
import { surveyInitialState, surveyReducers } from '../survey/state/surveyState';
import { calculationInitialState, calculationReducers } from '../taxcalculation/state/calculationState';
import { supportInitialState, supportReducers } from '../support/state/supportState';
import { yearsInitialState, yearsReducers } from '../years/state/yearsState';
import { taskMessagesReducers } from '../years/state/taskMessagesState';

export const sliceReducers = {
  user: createReducer({ ...profileReducers }, userInitialState),
  chat: createReducer({ ...chatReducers, ...submissionChatReducers }, chatInitialState),
  ui: createReducer({ ...uiReducers }, appInitialState),
  shop: createReducer({ ...dealsReducers }, shopInitialState),
  submission: createReducer({ ...submissionReducers }, submissionInitialState),
  deeplinking: createReducer({ ...deeplinkingReducers }, deeplinkingInitialState),
  referral: createReducer({ ...referralReducers }, referralInitialState),
  tasks: createReducer({ ...tasksReducers }, tasksInitialState),
  survey: createReducer({ ...surveyReducers }, surveyInitialState),
  calculation: createReducer({ ...calculationReducers }, calculationInitialState),
  support: createReducer({ ...supportReducers }, supportInitialState),
  years: createReducer({ ...yearsReducers, ...taskMessagesReducers }, yearsInitialState),
  debug: createReducer({ ...featureFlagsReducers }, featureFlagsInitialState),
};

export const rootReducer = combineReducers(sliceReducers);

export type RootState = ReturnType<typeof rootReducer>;
