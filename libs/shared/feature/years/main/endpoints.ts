// The version-2 endpoints of years, tasks and task messages. Every answer that carries tasks has its
// artwork repaired before anyone sees it.
import { appendQuery, fetchIt, qs, strictEncode } from '@quorvanta/api';
import type { MessageOfTask } from '@quorvanta/feature/chat';
import { fixTasks } from './sticker';
import type {
  DeleteMessageResponse,
  MessagesResponse,
  ReceivedTask,
  ReceivedYear,
  RestartTaskResponse,
  TasksResponse,
  Year,
  YearResponse,
  YearsResponse,
} from '../types/year';

const yearPath = (yearId: string) => `v2/years/${strictEncode(yearId)}`;
const taskPath = (yearId: string, taskId: string) => `${yearPath(yearId)}/tasks/${strictEncode(taskId)}`;
const messagePath = (yearId: string, taskId: string, messageId: string) =>
  `${taskPath(yearId, taskId)}/messages/${strictEncode(messageId)}`;

const json = (method: 'POST' | 'PATCH', body: unknown) => ({ method, body: JSON.stringify(body) });

function fixYear({ tasks, ...year }: ReceivedYear): Year {
  return tasks ? { ...year, tasks: fixTasks(tasks) } : year;
}

export const yearsApi = {
  fetchYears: (includeVariants: boolean) => fetchIt<YearsResponse>(appendQuery('v2/years', qs({ includeVariants }))),

  fetchYear: async (yearId: string): Promise<YearResponse> => {
    const answer = await fetchIt<{ year: ReceivedYear }>(yearPath(yearId));
    return { ...answer, year: fixYear(answer.year) };
  },

  fetchMessages: (yearId: string, taskId: string, comingFrom?: string) => {
    const query = qs({ comingFrom });
    const path = `${taskPath(yearId, taskId)}/messages`;
    return fetchIt<MessagesResponse>(query ? appendQuery(path, query) : path);
  },

  /** `messageId`: the bot message whose question is answered. */
  sendMessage: (yearId: string, taskId: string, messageId: string, message: MessageOfTask) =>
    fetchIt<MessagesResponse>(`${messagePath(yearId, taskId, messageId)}/reply`, json('POST', { message })),

  /** `messageId`: the user message being replaced. */
  editMessage: (yearId: string, taskId: string, messageId: string, message: MessageOfTask) =>
    fetchIt<MessagesResponse>(messagePath(yearId, taskId, messageId), json('PATCH', { message })),

  /** `messageId`: the first message to remove. */
  deleteMessage: (yearId: string, taskId: string, messageId: string) =>
    fetchIt<DeleteMessageResponse>(messagePath(yearId, taskId, messageId), { method: 'DELETE' }),

  restartTask: async (yearId: string, taskId: string): Promise<RestartTaskResponse> => {
    const answer = await fetchIt<MessagesResponse & { year: ReceivedYear }>(taskPath(yearId, taskId), {
      method: 'DELETE',
    });
    return { ...answer, year: fixYear(answer.year) };
  },

  restartYear: async (yearId: string): Promise<TasksResponse> => {
    const answer = await fetchIt<Omit<TasksResponse, 'tasks'> & { tasks: ReceivedTask[] }>(yearPath(yearId), {
      method: 'DELETE',
    });
    return { ...answer, tasks: fixTasks(answer.tasks ?? []) };
  },

  cancelEdit: async (yearId: string): Promise<YearResponse> => {
    const answer = await fetchIt<{ year: ReceivedYear }>(`${yearPath(yearId)}/abort`, { method: 'POST' });
    return { ...answer, year: fixYear(answer.year) };
  },
};
