// Route guards of the year routes.
import { useEffect } from 'react';
import { useSelector } from '@quorvanta/util';
import { useRouter } from '@quorvanta/web-hooks';
import { yearsSelectors, type YearKind, type YearsRoot } from '@quorvanta/feature/years';

/** Whether the route's year is of the wrong kind (or unknown) and the route must be replaced. */
export function needsOtherFamily(state: YearsRoot, kind: YearKind, param: string | undefined): boolean {
  if (state.years.yearIds.length === 0) return false;
  const { yearId, taskId } = state.years.context;
  // The introductory task standing for itself is never redirected.
  if (yearId !== undefined && yearId === taskId) return false;
  if (param === undefined) return false;
  const year = yearsSelectors.getYear(state, yearsSelectors.getMappedYearId(state, param, kind));
  return !year || (kind === 'taskBased' ? Boolean(year.legacy) : !year.legacy);
}

/**
 * Replaces the route by `redirect` when the route's year parameter does not name a year of `kind`.
 * Callers pass the other family's page of the same parameter.
 */
export function useContextRequired(kind: YearKind, param: string | undefined, redirect: string): void {
  const router = useRouter();
  const wrongFamily = useSelector((state: YearsRoot) => needsOtherFamily(state, kind, param));
  useEffect(() => {
    if (wrongFamily) router.replace(redirect);
  }, [wrongFamily, redirect, router]);
}
