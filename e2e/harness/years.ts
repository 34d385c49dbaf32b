// Putting a task-based year into a given state straight in the back end's database, for screens that
// show states a browser test cannot reach quickly through the chat (a year in every task state, answers
// far into the interview).
import { inject } from 'vitest';
import { quoted, sql } from './accounts';
import type { StoredSession } from './session';

export async function api<T>(session: StoredSession, address: string): Promise<T> {
  const response = await fetch(`${inject('apiUrl')}/${address}`, {
    headers: { Authorization: `Bearer ${session.accessToken}` },
  });
  if (!response.ok) throw new Error(`${address}: ${response.status} ${await response.text()}`);
  return (await response.json()) as T;
}

export interface TaskState {
  status?: 'open' | 'editing' | 'done' | 'unsupported';
  needsRevalidation?: boolean;
}

/** Sets the tasks' states; the year's stored summary is dropped so the back end derives it again. */
export function setTaskStates(yearId: string, states: Record<string, TaskState>): void {
  const statements = Object.entries(states).map(
    ([taskId, { status, needsRevalidation }]) =>
      `UPDATE interview_tasks SET ${[
        status && `status = ${quoted(status)}`,
        needsRevalidation !== undefined && `needs_revalidation = ${needsRevalidation ? 1 : 0}`,
      ]
        .filter(Boolean)
        .join(', ')} WHERE year_id = ${quoted(yearId)} AND task_id = ${quoted(taskId)};`,
  );
  sql(`${statements.join('\n')}\nUPDATE interview_years SET task_states = NULL WHERE id = ${quoted(yearId)};`);
}

/**
 * Adds answered facts to a task and to its year, and stores the refund estimate the answers give, as an
 * answer in the chat would.
 */
export function setAnswers(yearId: string, taskId: string, facts: Record<string, number | string | boolean>): void {
  const merge = (column: string) => `json_patch(${column}, ${quoted(JSON.stringify(facts))})`;
  sql(
    `UPDATE interview_tasks SET facts = ${merge('facts')} WHERE year_id = ${quoted(yearId)} AND task_id = ${quoted(taskId)};\n` +
      `UPDATE interview_years SET facts = ${merge('facts')}, task_states = NULL WHERE id = ${quoted(yearId)};`,
  );
}

export function setRefund(yearId: string, refund: number): void {
  sql(`UPDATE interview_years SET refund_cents = ${Math.round(refund * 100)} WHERE id = ${quoted(yearId)};`);
}
