// Tax years and their tasks as the back end sends them, and the task context the screens work in.
import type { DebugInfo, MessageOfTask } from '@quorvanta/feature/chat';
import type { FullSticker } from './sticker';

export type YearStatus = 'open' | 'editing' | 'ready' | 'unsupported' | 'sent';

export type InfoVariant = 'brand' | 'info' | 'success' | 'warning' | 'danger';

export interface TaskMetadata {
  activeTaskId?: string;
  nextTaskId?: string;
  readyForSubmission?: boolean;
  /** Markdown: why the current task is mandatory. */
  mandatoryReason?: string;
  /** The task whose change made others need revalidation. */
  revalidationOrigin?: string;
}

export type TaskStatus = 'open' | 'editing' | 'done' | 'unsupported';

export type TaskPriority = 'required' | 'recommended' | 'optional';

export interface TaskOfYear {
  id: string;
  title: string;
  description: string;
  details?: string;
  status: TaskStatus;
  priority: TaskPriority;
  intro?: boolean;
  /** Present when the task is read-only; the value itself means nothing to the client. */
  blockedBy?: unknown;
  needsRevalidation?: boolean;
  inEditMode?: boolean;
  languages?: string[];
  stickerConfig: FullSticker;
}

/** A task as received: its artwork is still JSON text (see `fixTasks`). */
export type ReceivedTask = Omit<TaskOfYear, 'stickerConfig'> & { stickerConfig?: string | FullSticker | null };

export interface YearSubmission {
  id: string;
  /** ISO 8601. */
  date: string;
  refund: number;
  longTaxProcessingDuration?: boolean;
}

export interface YearAssessment {
  date?: string;
  refund?: number;
  refundDiscrepancy?: boolean;
  objectionPeriodExpired?: boolean;
}

export interface Year {
  id: string;
  year: number;
  title: string;
  status: YearStatus;
  legacy?: boolean;
  /** "production" for regular years; anything else marks a test or preview year. */
  scope: string;
  version?: string;
  refund: number;
  progress?: { finished?: number; total?: number };
  info?: { content: string; variant: InfoVariant };
  metadata?: TaskMetadata;
  /** Only in single-year responses. */
  tasks?: TaskOfYear[];
  submission?: YearSubmission;
  assessment?: YearAssessment;
  paymentStatus?: string;
  vastDocumentsStatus?: string;
}

export type ReceivedYear = Omit<Year, 'tasks'> & { tasks?: ReceivedTask[] };

export interface YearsResponse {
  years: Year[];
  activeYearId?: string;
}

export interface YearResponse {
  year: Year;
}

export interface TasksResponse {
  tasks: TaskOfYear[];
  refund: number;
  version?: string;
  metadata?: TaskMetadata;
  status: YearStatus;
}

export interface MessagesResponse {
  messages: MessageOfTask[];
  refund: number;
  progress: number;
  editingStartId?: string;
  metadata?: TaskMetadata;
  debugInfos?: DebugInfo;
}

export type DeleteMessageResponse = Omit<MessagesResponse, 'messages'>;

export type RestartTaskResponse = MessagesResponse & YearResponse;

export interface TaskContext {
  yearId?: string;
  taskId?: string;
}

export type TaskContextAssured = Required<TaskContext>;

export type YearKind = 'taskBased' | 'chatBased';

export type YearActionStatus =
  'unsupported' | 'editedAfterSubmission' | 'submitted' | 'readyForSubmission' | 'edit' | 'revalidation' | 'inProgress';

export type TaskUIState = 'revalidation' | 'editMode' | TaskStatus;

export type RevalidationReason = 'edit' | 'taskReset';
