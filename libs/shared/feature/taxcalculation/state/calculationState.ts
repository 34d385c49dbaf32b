// The `calculation` slice: the itemised calculations loaded per year (or bot) and submit id.
import { actionCreatorsFor, type ActionsOf, type ReducerMap } from '@quorvanta/util';
import type { TaxCalculationResponse } from '@quorvanta/api';

/** Stands for "no submit id": the current, unsent state of a year. */
export const CURRENT_CALCULATION = 'CURRENT';

export interface CalculationState {
  /** Year (or bot) id → submit id (or `CURRENT_CALCULATION`) → the calculation. */
  calculations: Record<string, Record<string, TaxCalculationResponse>>;
}

export const calculationInitialState: CalculationState = { calculations: {} };

export enum CalculationTypes {
  FETCH_CALCULATION_SUCCEEDED = 'QV/FETCH_CALCULATION_SUCCEEDED',
}

/** Actions of other features that empty the slice. */
export enum CalculationForeignTypes {
  LOGIN_SUCCEEDED = 'QV/LOGIN_SUCCEEDED',
  LOGOUT_SUCCEEDED = 'QV/LOGOUT_SUCCEEDED',
}

export interface CalculationPayloads {
  [CalculationTypes.FETCH_CALCULATION_SUCCEEDED]: {
    calculation: TaxCalculationResponse;
    botId: string;
    submitId?: string;
  };
  [CalculationForeignTypes.LOGIN_SUCCEEDED]: unknown;
  [CalculationForeignTypes.LOGOUT_SUCCEEDED]: unknown;
}

export type CalculationActions = ActionsOf<CalculationPayloads>;

const empty = () => calculationInitialState;

export const calculationReducers: ReducerMap<CalculationState, CalculationPayloads> = {
  [CalculationTypes.FETCH_CALCULATION_SUCCEEDED]: (draft, { calculation, botId, submitId }) => {
    (draft.calculations[botId] ??= {})[submitId ?? CURRENT_CALCULATION] = calculation;
  },
  [CalculationForeignTypes.LOGIN_SUCCEEDED]: empty,
  [CalculationForeignTypes.LOGOUT_SUCCEEDED]: empty,
};

const calculationAction = actionCreatorsFor<CalculationPayloads>();
export const fetchCalculationSucceeded = calculationAction(CalculationTypes.FETCH_CALCULATION_SUCCEEDED);
