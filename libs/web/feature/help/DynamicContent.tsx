// A FAQ topic: its Markdown, then each entry with title, subtitle and "read more" opening the entry.
import { Button, ContentDialog, InfoBox, Markdown, Spinner } from '@quorvanta/design-system';
import type { DynamicContentChild, DynamicContentResource } from '@quorvanta/feature/faq';
import { getTranslation, useTranslation } from '@quorvanta/util';
import { showDialog } from '@quorvanta/web-util';
import { useFaqContent } from './useFaqContent';

export interface DynamicContentProps {
  topic: DynamicContentResource;
  tags?: readonly string[];
  /** Leaves out the topic's own text and shows the entries only (the FAQ footer). */
  entriesOnly?: boolean;
}

export function openDynamicContentChild(child: DynamicContentChild): void {
  void showDialog(
    <ContentDialog title={child.data?.title} label={getTranslation().DynamicContent.more()} autoFocus>
      {child.data?.subtitle ? <p className="qv-faq__subtitle">{child.data.subtitle}</p> : null}
      <Markdown source={child.content ?? ''} headingShift={2} />
    </ContentDialog>,
  );
}

export function DynamicContent({ topic, tags, entriesOnly }: DynamicContentProps) {
  const t = useTranslation().DynamicContent;
  const content = useFaqContent(topic, tags);
  if (content.status === 'loading') return <Spinner label={t.loading()} />;
  if (content.status === 'failed')
    return (
      <InfoBox
        variant="danger"
        append={
          <Button priority="tertiary" size="small" onClick={content.retry}>
            {t.retry()}
          </Button>
        }
      >
        {t.loadFailed()}
      </InfoBox>
    );
  const { document } = content;
  return (
    <div className="qv-faq">
      {!entriesOnly && document.content ? <Markdown source={document.content} headingShift={2} /> : null}
      {document.children?.length ? (
        <ul className="qv-faq__entries">
          {document.children.map((child) => (
            <li key={child.path} className="qv-faq__entry">
              <h3 className="qv-faq__title">{child.data?.title}</h3>
              {child.data?.subtitle ? <p className="qv-faq__subtitle">{child.data.subtitle}</p> : null}
              <Button
                priority="tertiary"
                size="small"
                aria-label={child.data?.title ? `${t.more()}: ${child.data.title}` : undefined}
                onClick={() => openDynamicContentChild(child)}
              >
                {t.more()}
              </Button>
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}
