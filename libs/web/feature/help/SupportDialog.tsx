// The support dialog any screen can open: a message to support and, below, the topic's FAQ entries.
// It closes only by its own controls, so a half-written message is not lost by a stray click.
import { ContentDialog } from '@quorvanta/design-system';
import type { DynamicContentResource } from '@quorvanta/feature/faq';
import { useTranslation } from '@quorvanta/util';
import { showDialog } from '@quorvanta/web-util';
import { FAQFooter } from './FAQFooter';
import { SupportForm } from './SupportForm';

export interface SupportDialogOptions {
  title?: string;
  description?: string;
  faqTopic?: DynamicContentResource;
  faqTags?: readonly string[];
}

export function SupportDialog({ title, description, faqTopic = 'global', faqTags }: SupportDialogOptions) {
  const t = useTranslation().SupportComponent;
  return (
    <ContentDialog title={title || t.supportTitle()} preventAccidentalClose autoFocus>
      <div className="qv-support-box">
        <h3>{title || t.supportHeadline()}</h3>
        <p>{description || t.supportDescription()}</p>
        <SupportForm />
      </div>
      <FAQFooter topic={faqTopic} tags={faqTags} />
    </ContentDialog>
  );
}

export function openSupportDialog(options: SupportDialogOptions = {}): void {
  void showDialog(<SupportDialog {...options} />);
}
