// "Still have questions? Have a look at the FAQ." – the link opens the topic's FAQ dialog.
import type { DynamicContentResource } from '@quorvanta/feature/faq';
import { TextWithActions } from '@quorvanta/design-system';
import { useTranslation } from '@quorvanta/util';
import { openFAQDialog } from './FAQDialog';

export function FAQCard({ topic, tags }: { topic: DynamicContentResource; tags?: readonly string[] }) {
  const t = useTranslation().WebFAQCard;
  return (
    <p className="qv-faq-card">
      <TextWithActions text={t.description()} actions={{ faq: () => openFAQDialog({ topic, tags }) }} />
    </p>
  );
}
