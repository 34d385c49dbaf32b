// Opening the calculation dialog of a year, unless the remote configuration switched it off.
import { createElement, useCallback } from 'react';
import { getState } from '@quorvanta/util';
import { closeAllDialogs, showDialog } from '@quorvanta/web-util';
import { yearsSelectors, type YearsRoot } from '@quorvanta/feature/years';
import { calculationEvents, useCalculationDisabled } from '@quorvanta/feature/taxcalculation';
import { CalculationDialog } from './CalculationDialog';

export function openCalculation(yearId: string, submitId?: string): void {
  // Only task-based years name the answers behind their rows.
  const legacy = yearsSelectors.getYearIsLegacy(getState<YearsRoot>(), yearId);
  void showDialog(
    createElement(CalculationDialog, {
      yearId,
      submitId,
      onOpenSource: legacy
        ? undefined
        : (source) => {
            closeAllDialogs();
            void calculationEvents.emit('calculation.openAnswer', { ...source, yearId });
          },
    }),
  );
}

/** Undefined while the calculation is switched off, so callers offer nothing. */
export function useOpenCalculation(): typeof openCalculation | undefined {
  const disabled = useCalculationDisabled();
  const open = useCallback(openCalculation, []);
  return disabled ? undefined : open;
}
