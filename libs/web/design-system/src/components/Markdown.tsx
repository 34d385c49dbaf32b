// Markdown text (alerts, later the chat). The renderer loads on first use, so pages without Markdown
// do not carry it.
import { lazy, Suspense } from 'react';

export interface MarkdownProps {
  source: string;
  /** Without paragraphs, for a line inside other text. */
  inline?: boolean;
  id?: string;
  className?: string;
  /** Values of "{name}" placeholders; names not given stay as written. */
  variables?: Readonly<Record<string, string | number>>;
  /** Raises every heading by this many levels (at most to 6). */
  headingShift?: number;
  /** Shows unknown tags marked and the hidden content of missing information. */
  debug?: boolean;
}

/** Text shown literally inside Markdown (a user's address, a name). */
export const escapeMarkdown = (text: string): string => text.replace(/[\\`*_{}[\]()#+\-.!<>|~]/g, '\\$&');

const MarkdownRenderer = lazy(() => import('./MarkdownRenderer'));

export function Markdown(props: MarkdownProps) {
  return (
    <Suspense fallback={null}>
      <MarkdownRenderer {...props} />
    </Suspense>
  );
}
