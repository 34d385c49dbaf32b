import type { AsyncAction } from '@quorvanta/util';
import type { ChatState } from '../state/chatState';
import type { TasksState } from '../state/tasksState';

/** The part of the root state the legacy engine reads. */
export interface ChatRoot {
  chat: ChatState;
  tasks: TasksState;
  /** The profile slice; only its user record's id is read (whose messages are the user's). */
  user: unknown;
}

export type ChatAsyncAction<R = void> = AsyncAction<R, ChatRoot>;

export const userIdOf = (state: ChatRoot): string | undefined =>
  (state.user as { user?: { id?: string } } | undefined)?.user?.id || undefined;
