// The calculation of a year as the dialog shows it: loaded on first use and whenever the ids change,
// with the open state of each row for as long as the screen lives.
import { useCallback, useEffect, useMemo, useState } from 'react';
import { getStore, useSelector } from '@quorvanta/util';
import { CURRENT_CALCULATION } from '../state/calculationState';
import { fetchTaxCalculation, type CalculationRoot } from './actions';
import { calculationSections, valueWithMaxLength, type TaxCalculationSectionRowItem } from './sections';

export const useTaxCalculation = (botId: string | undefined, submitId?: string) =>
  useSelector((state: CalculationRoot) =>
    botId === undefined ? undefined : state.calculation.calculations[botId]?.[submitId ?? CURRENT_CALCULATION],
  );

export function useCalculationSections(yearId: string, submitId?: string) {
  const calculation = useTaxCalculation(yearId, submitId);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<unknown>(undefined);
  const [open, setOpen] = useState<ReadonlySet<string>>(new Set());

  const refetchTaxCalculationData = useCallback(async () => {
    setLoading(true);
    setError(undefined);
    try {
      await getStore<CalculationRoot>().dispatch(fetchTaxCalculation(yearId, submitId));
    } catch (failure) {
      setError(failure ?? new Error('calculation failed'));
    } finally {
      setLoading(false);
    }
  }, [yearId, submitId]);

  useEffect(() => {
    void refetchTaxCalculationData();
  }, [refetchTaxCalculationData]);

  const sections = useMemo(() => calculationSections(calculation), [calculation]);
  const isOpen = useCallback(
    (row: TaxCalculationSectionRowItem) => Boolean(row.definition.isStatic) || open.has(row.key),
    [open],
  );
  const toggleOpen = useCallback((row: TaxCalculationSectionRowItem) => {
    setOpen((was) => {
      const next = new Set(was);
      if (!next.delete(row.key)) next.add(row.key);
      return next;
    });
  }, []);

  return {
    sections,
    isOpen,
    toggleOpen,
    valueWithMaxLength: useMemo(() => valueWithMaxLength(sections), [sections]),
    loading,
    error,
    refetchTaxCalculationData,
  };
}

/** Whether the remote configuration switched the calculation off. */
export const useCalculationDisabled = () =>
  useSelector((state: { ui: { calculation?: { disabled?: boolean } | null } }) =>
    Boolean(state.ui.calculation?.disabled),
  );
