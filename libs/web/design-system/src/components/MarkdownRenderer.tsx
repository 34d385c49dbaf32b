// The renderer behind <Markdown>, in its own chunk: it is loaded with the first Markdown text.
// Raw HTML in the source is shown as text, images are not loaded, and only the link schemes the
// renderer considers safe become links; clicks on them go through the link provider.
import { useMemo, type MouseEvent } from 'react';
import MarkdownIt from 'markdown-it';
import { useOpenLink } from '../links';
import type { MarkdownProps } from './Markdown';

const renderer = new MarkdownIt({ html: false, breaks: true }).disable('image');

export function renderMarkdown(source: string, inline = false): string {
  return inline ? renderer.renderInline(source) : renderer.render(source);
}

export default function MarkdownRenderer({ source, inline, id, className }: MarkdownProps) {
  const openLink = useOpenLink();
  const html = useMemo(() => renderMarkdown(source, inline), [source, inline]);
  const onClick = (event: MouseEvent<HTMLElement>) => {
    const anchor = (event.target as Element).closest('a');
    const href = anchor?.getAttribute('href');
    if (!href) return;
    event.preventDefault();
    openLink(href);
  };
  const Tag = inline ? 'span' : 'div';
  return (
    <Tag
      id={id}
      className={['qv-markdown', className].filter(Boolean).join(' ')}
      onClick={onClick}
      // The HTML comes from the renderer with raw HTML switched off: the source cannot inject markup.
      dangerouslySetInnerHTML={{ __html: html }}
    />
  );
}
