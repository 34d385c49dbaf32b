// The legacy engine's own client action: starting or finishing the task of the active task bot.
import { registerClientActionHandlers } from '@quorvanta/util';
import { taskFinished, taskStarted } from '../state/tasksState';
import type { ChatRoot } from './chatRoot';

/** Registers the handlers; returns a function that removes them. */
export function registerLegacyClientActions(): () => void {
  return registerClientActionHandlers({
    'client-change-task-state': (payload, store) => {
      const { tasks } = store.getState() as ChatRoot;
      const botId = tasks.activeBotId;
      const task = botId === undefined ? undefined : Object.values(tasks.tasks.index).find((t) => t.source === botId);
      if (!task) return;
      if (payload.action === 'start') store.dispatch(taskStarted({ taskId: task.id }));
      else if (payload.action === 'finish') store.dispatch(taskFinished({ taskId: task.id }));
    },
  });
}
