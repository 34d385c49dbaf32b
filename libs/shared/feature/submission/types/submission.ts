// Records of the review: the quick check's answer and its state per year, the preview's answers.
import { z } from 'zod';

const issueSchema = z.object({
  title: z.string(),
  description: z.string(),
  /** `id` names a task of the year. */
  references: z.array(z.object({ title: z.string(), id: z.string() })),
});

/** The quick check's answer; a list is null when the back end could not run that part. */
export const plausibilityCheckSchema = z.object({
  hints: z.array(issueSchema).nullable(),
  tips: z.array(issueSchema).nullable(),
});

export type PlausibilityCheckIssue = z.infer<typeof issueSchema>;
export type PlausibilityCheck = z.infer<typeof plausibilityCheckSchema>;

export type PlausibilityCheckStatus = 'pending' | 'success' | 'error';

/** In the store both lists are always present; they are empty unless the status is "success". */
export interface PlausibilityCheckWithStatus {
  status: PlausibilityCheckStatus;
  hints: PlausibilityCheckIssue[];
  tips: PlausibilityCheckIssue[];
}

/** Answer of both validate endpoints. */
export interface PreviewAnswer {
  submitId: string;
  pdfDownloadUrl: string;
}

/** The PDF behind `pdfDownloadUrl`, as Base64. */
export interface PdfDocument {
  data: string;
  filename: string;
}

export interface Preview extends PdfDocument {
  submitId: string;
}
