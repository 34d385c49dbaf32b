// The FAQ of a topic with a way on to support. Opening and closing are survey triggers.
import { useEffect } from 'react';
import { Button, ContentDialog } from '@quorvanta/design-system';
import type { DynamicContentResource } from '@quorvanta/feature/faq';
import { events, useTranslation } from '@quorvanta/util';
import { showDialog } from '@quorvanta/web-util';
import { DynamicContent } from './DynamicContent';
import { openSupportDialog } from './SupportDialog';

export interface FAQDialogProps {
  topic: DynamicContentResource;
  tags?: readonly string[];
}

export function FAQDialog({ topic, tags }: FAQDialogProps) {
  const t = useTranslation().FAQ;
  useEffect(() => {
    void events.emit('survey', { triggerId: 'faqScreenEnter' });
    return () => void events.emit('survey', { triggerId: 'faqScreenLeave' });
  }, []);
  return (
    <ContentDialog title={t.headline()} autoFocus>
      <p>{t.description()}</p>
      <DynamicContent topic={topic} tags={tags} />
      <div className="qv-faq__more">
        <h3>{t.subHeadline()}</h3>
        <p>{t.subDescription()}</p>
        <Button priority="secondary" onClick={() => openSupportDialog()}>
          {t.button()}
        </Button>
      </div>
    </ContentDialog>
  );
}

export function openFAQDialog(props: FAQDialogProps): void {
  void showDialog(<FAQDialog {...props} />);
}
