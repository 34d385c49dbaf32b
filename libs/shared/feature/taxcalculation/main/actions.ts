// Loading a year's calculation: task-based years through the version-2 endpoint, legacy years through
// their bot's.
import { Api } from '@quorvanta/api';
import type { AsyncAction } from '@quorvanta/util';
import { yearsSelectors, type YearsRoot } from '@quorvanta/feature/years';
import { fetchCalculationSucceeded, type CalculationState } from '../state/calculationState';

export type CalculationRoot = YearsRoot & { calculation: CalculationState };

export const fetchTaxCalculation =
  (yearId: string, submitId?: string): AsyncAction<void, CalculationRoot> =>
  async (dispatch, getState) => {
    const legacy = yearsSelectors.getYearIsLegacy(getState(), yearId);
    const calculation = legacy
      ? await Api.fetchTaxCalculation(yearId, submitId)
      : await Api.fetchYearTaxCalculation(yearId, submitId);
    dispatch(fetchCalculationSucceeded({ calculation, botId: yearId, submitId }));
  };
