// The URL provider of the application: while a task of a modern year is open, the help texts and
// server checks are asked at the task's own paths.
import type { ApiUrlProvider } from '@quorvanta/util';
import { segment } from './qs';

export interface OpenTask {
  yearId?: string;
  taskId?: string;
}

const TASK_PATHS = new Set(['check', 'help']);

/** `openTask` reads the task context at each call; without a year or a task the paths stay as they are. */
export function createTaskUrlProvider(openTask: () => OpenTask | undefined): ApiUrlProvider {
  return (path) => {
    if (!TASK_PATHS.has(path)) return path;
    const { yearId, taskId } = openTask() ?? {};
    if (!yearId || !taskId) return path;
    return `v2/years/${segment(yearId)}/tasks/${segment(taskId)}/${path}`;
  };
}
