// Keeps the store's task context on the route's year and task, on every screen (mounted once).
import { useEffect } from 'react';
import { useSelector } from '@quorvanta/util';
import { useRouter } from '@quorvanta/web-hooks';
import { updateTaskContext, yearsSelectors, type YearsRoot } from '@quorvanta/feature/years';

export function TaskContextFollower(): null {
  const { params } = useRouter();
  const { yearId: param, taskId } = params;
  // Mapped again when the years arrive, so a year number in the route turns into the year's id.
  const yearId = useSelector((state: YearsRoot) =>
    param === undefined ? undefined : yearsSelectors.getMappedYearId(state, param, 'taskBased'),
  );
  useEffect(() => {
    updateTaskContext({ ...(yearId !== undefined && { yearId }), ...(taskId !== undefined && { taskId }) });
  }, [yearId, taskId]);
  return null;
}
