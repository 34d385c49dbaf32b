// The frame of the pages that mailed links open: a dialog on the brand background that leads home
// when closed.
import type { ReactNode } from 'react';
import { ContentDialog } from '@quorvanta/design-system';
import { useRouter } from '@quorvanta/web-hooks';
import '../profile.css';

/** The link's code: "code" in the query, or "id" in older mails. */
export function useLinkCode(): string | undefined {
  const { query } = useRouter();
  return query.get('code') || query.get('id') || undefined;
}

export function LinkDialog({
  title,
  allowAccidentalClose = false,
  children,
}: {
  title: string;
  /** Clicks outside and Escape close it too (for steps that lose nothing). */
  allowAccidentalClose?: boolean;
  children: ReactNode;
}) {
  const router = useRouter();
  return (
    <main className="qv-brand-screen">
      <ContentDialog
        title={title}
        onClose={() => router.replace('/')}
        preventAccidentalClose={!allowAccidentalClose}
        autoFocus
      >
        <div className="qv-link-dialog">{children}</div>
      </ContentDialog>
    </main>
  );
}
