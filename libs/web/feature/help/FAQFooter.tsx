// The topic's entries under a screen or dialog, headed "frequently asked questions".
import { useId } from 'react';
import type { DynamicContentResource } from '@quorvanta/feature/faq';
import { useTranslation } from '@quorvanta/util';
import { DynamicContent } from './DynamicContent';

export function FAQFooter({ topic, tags }: { topic: DynamicContentResource; tags?: readonly string[] }) {
  const t = useTranslation().FAQFooter;
  const labelId = useId();
  return (
    <section className="qv-faq-footer" aria-labelledby={labelId}>
      <h2 id={labelId} className="qv-faq-footer__label">
        {t.label()}
      </h2>
      <DynamicContent topic={topic} tags={tags} entriesOnly />
    </section>
  );
}
