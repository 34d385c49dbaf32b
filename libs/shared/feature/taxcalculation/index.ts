// Public surface of the calculation feature: the slice, loading a year's calculation and its display rows.
import { bindAllToState } from '@quorvanta/util';
import * as actions from './main/actions';

export * from './state/calculationState';
export * from './main/sections';
export * from './main/useCalculationSections';
export * from './main/events';
export type { CalculationRoot } from './main/actions';
export type { TaxCalculationItem, TaxCalculationResponse, TaxCalculationSource } from '@quorvanta/api';

export const calculationActions = { ...actions };
export const { fetchTaxCalculation } = bindAllToState({ fetchTaxCalculation: actions.fetchTaxCalculation });
