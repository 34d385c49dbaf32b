import { createEventFunctions } from '@quorvanta/util';
import type { RevalidationReason } from '../types/year';

export interface YearsEvents {
  /** A task's chat reached its final message. */
  'task.final': undefined;
  /** Other tasks need revalidation after an edit or a task restart. */
  'task.revalidation': { reason: RevalidationReason };
}

export const yearsEvents = createEventFunctions<YearsEvents>();
