import { describe, expect, it } from 'vitest';
import { createTaskUrlProvider, type OpenTask } from './taskUrlProvider';

describe('task URL provider', () => {
  it.each<[string, OpenTask | undefined, string, string]>([
    ['check in an open task', { yearId: 'y1', taskId: 't1' }, 'check', 'v2/years/y1/tasks/t1/check'],
    ['help in an open task', { yearId: 'y1', taskId: 't1' }, 'help', 'v2/years/y1/tasks/t1/help'],
    ['any other path in an open task', { yearId: 'y1', taskId: 't1' }, 'checks', 'checks'],
    ['a year without a task', { yearId: 'y1' }, 'check', 'check'],
    ['a task without a year', { taskId: 't1' }, 'help', 'help'],
    ['no task context', undefined, 'check', 'check'],
  ])('%s', (_case, task, path, expected) => {
    expect(createTaskUrlProvider(() => task)(path)).toBe(expected);
  });

  it('follows the task context from call to call', () => {
    let task: OpenTask | undefined = { yearId: 'y1', taskId: 't1' };
    const provider = createTaskUrlProvider(() => task);
    expect(provider('help')).toBe('v2/years/y1/tasks/t1/help');
    task = { yearId: 'y2', taskId: 't9' };
    expect(provider('help')).toBe('v2/years/y2/tasks/t9/help');
    task = undefined;
    expect(provider('help')).toBe('help');
  });
});
