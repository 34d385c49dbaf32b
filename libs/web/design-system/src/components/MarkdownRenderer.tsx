// The renderer behind <Markdown>, in its own chunk: it is loaded with the first Markdown text.
// Markdown and the few tags the back end writes are parsed to a document, which is then copied into
// React elements through an allow-list: only the elements and attributes named here survive, so no
// text can inject markup, scripts or handlers. Images are never loaded (a text cannot make the
// application call an address). Links go through the link provider.
import { Fragment, useMemo, type MouseEvent, type ReactNode } from 'react';
import MarkdownIt from 'markdown-it';
import { events, getLoggingProvider, useTranslation } from '@quorvanta/util';
import { showAlert } from '@quorvanta/web-util';
import { useOpenLink } from '../links';
import { InfoBox, type InfoBoxVariant } from './InfoBox';
import type { MarkdownProps } from './Markdown';

const renderer = new MarkdownIt({ html: true, breaks: true, linkify: true }).disable('image');
// Bare web addresses become links; bare e-mail addresses stay text.
renderer.linkify.set({ fuzzyEmail: false, fuzzyLink: true });

/** Plain Markdown elements kept as they are. */
const PLAIN = new Set([
  'p',
  'h1',
  'h2',
  'h3',
  'h4',
  'h5',
  'h6',
  'strong',
  'b',
  'em',
  'i',
  'u',
  's',
  'del',
  'ul',
  'ol',
  'li',
  'br',
  'code',
  'pre',
  'table',
  'thead',
  'tbody',
  'tr',
  'th',
  'td',
  'sup',
  'sub',
]);

const INFO_VARIANTS = new Set<InfoBoxVariant>(['brand', 'info', 'success', 'warning', 'danger']);

const ENCODED = /#x([0-9a-fA-F]{4});/g;
const VARIABLE = /\{(\w+)\}/g;
const LEADING_EMOJI = /^(\p{Extended_Pictographic}(?:\uFE0F|\u200D\p{Extended_Pictographic})*)\s*/u;

/** A link written without scheme or leading "/" names a path of the application. */
function linkTarget(href: string): string {
  if (/^[a-z][a-z0-9+.-]*:/i.test(href) || href.startsWith('/') || href.startsWith('#')) return href;
  return `/${href}`;
}

function hashOf(text: string): string {
  let hash = 0;
  for (let i = 0; i < text.length; i++) hash = (Math.imul(hash, 31) + text.charCodeAt(i)) | 0;
  return (hash >>> 0).toString(16);
}

interface Context {
  variables?: Readonly<Record<string, string | number>>;
  headingShift: number;
  onMissingInformation(hidden: string): void;
  debug: boolean;
}

function text(value: string, context: Context): string {
  const filled = context.variables
    ? value.replace(VARIABLE, (whole, name: string) =>
        context.variables![name] !== undefined ? String(context.variables![name]) : whole,
      )
    : value;
  // Answers arrive with "<", ">", "{" and "}" encoded, so they are never read as tags or variables.
  return filled.replace(ENCODED, (_, hex: string) => String.fromCharCode(parseInt(hex, 16)));
}

function children(node: Node, context: Context, keyPrefix: string): ReactNode[] {
  return Array.from(node.childNodes, (child, index) => element(child, context, `${keyPrefix}.${index}`));
}

/** Containers whose white space between children is only the renderer's line breaks. */
const BLOCK_CONTAINERS = new Set([
  'body',
  'ul',
  'ol',
  'blockquote',
  'table',
  'thead',
  'tbody',
  'tr',
  'taglist',
  'infobox',
]);

function element(node: Node, context: Context, key: string): ReactNode {
  if (node.nodeType === Node.TEXT_NODE) {
    const value = node.textContent ?? '';
    const parent = node.parentNode?.nodeName.toLowerCase() ?? '';
    if (!value.trim() && BLOCK_CONTAINERS.has(parent)) return null;
    return text(value, context);
  }
  if (node.nodeType !== Node.ELEMENT_NODE) return null;
  const el = node as Element;
  const tag = el.tagName.toLowerCase();
  const inner = () => children(el, context, key);

  if (/^h[1-6]$/.test(tag)) {
    const level = Math.min(6, Number(tag[1]) + context.headingShift);
    const Heading = `h${level}` as 'h1';
    return <Heading key={key}>{inner()}</Heading>;
  }
  if (tag === 'li') {
    // A list item that starts with an emoji uses it as its bullet.
    const first = el.firstChild;
    const match = first?.nodeType === Node.TEXT_NODE ? LEADING_EMOJI.exec(first.textContent ?? '') : null;
    if (match) {
      first!.textContent = (first!.textContent ?? '').slice(match[0].length);
      return (
        <li key={key} className="qv-markdown__emoji-item" data-bullet={match[1]}>
          {inner()}
        </li>
      );
    }
  }
  if (PLAIN.has(tag)) {
    const Tag = tag as 'p';
    return <Tag key={key}>{inner()}</Tag>;
  }
  switch (tag) {
    case 'a': {
      const href = el.getAttribute('href');
      return href ? (
        <a key={key} href={linkTarget(href)}>
          {inner()}
        </a>
      ) : (
        <Fragment key={key}>{inner()}</Fragment>
      );
    }
    case 'hr':
      return <hr key={key} className="qv-markdown__separator" />;
    case 'blockquote':
      return (
        <InfoBox key={key} variant="info">
          {inner()}
        </InfoBox>
      );
    case 'span':
      return el.classList.contains('partner') ? (
        <strong key={key} className="qv-markdown__partner">
          {inner()}
        </strong>
      ) : (
        <Fragment key={key}>{inner()}</Fragment>
      );
    case 'nbsp':
      return <Fragment key={key}>{text(el.textContent ?? '', context).replace(/\s/g, '\u00a0')}</Fragment>;
    case 'highlight':
      return (
        <mark key={key} className="qv-markdown__highlight">
          {inner()}
        </mark>
      );
    case 'spacer': {
      const size = Math.min(200, Math.max(0, Number(el.getAttribute('size')) || 16));
      return <div key={key} className="qv-markdown__spacer" style={{ height: size }} aria-hidden="true" />;
    }
    case 'infobox': {
      const variant = el.getAttribute('variant') as InfoBoxVariant;
      return (
        <InfoBox key={key} variant={INFO_VARIANTS.has(variant) ? variant : 'info'}>
          {inner()}
        </InfoBox>
      );
    }
    case 'datarow':
      return (
        <div key={key} className="qv-markdown__data-row">
          {inner()}
        </div>
      );
    case 'taglist':
      return (
        <ul key={key} className="qv-markdown__tags">
          {inner()}
        </ul>
      );
    case 'taglistitem':
      return (
        <li key={key} className="qv-markdown__tag">
          {inner()}
        </li>
      );
    case 'div':
      if (el.classList.contains('mat-error')) {
        const hidden = el.textContent ?? '';
        return (
          <button
            key={key}
            type="button"
            className="qv-markdown__missing"
            onClick={() => context.onMissingInformation(hidden)}
          >
            […]
          </button>
        );
      }
      return <Fragment key={key}>{inner()}</Fragment>;
    default: {
      // An unknown tag shows its fallback (as Markdown) or its plain text.
      const fallback = el.getAttribute('fallback');
      const shown = fallback ? renderTree(fallback, context, true, key) : text(el.textContent ?? '', context);
      if (context.debug) {
        return (
          <span key={key} className="qv-markdown__unknown" title={tag}>
            {shown}
          </span>
        );
      }
      return <Fragment key={key}>{shown}</Fragment>;
    }
  }
}

/** Data rows, info boxes, spacers and images written inside a paragraph stand on their own. */
function liftBlocks(body: HTMLElement): void {
  for (const paragraph of Array.from(body.querySelectorAll('p'))) {
    const blocks = Array.from(paragraph.children).filter((child) =>
      ['datarow', 'infobox', 'spacer'].includes(child.tagName.toLowerCase()),
    );
    for (const block of blocks.reverse()) paragraph.after(block);
    if (!paragraph.textContent?.trim() && paragraph.children.length === 0) paragraph.remove();
  }
}

function renderTree(source: string, context: Context, inline: boolean, keyPrefix: string): ReactNode[] {
  const html = inline ? renderer.renderInline(source) : renderer.render(source);
  const body = new DOMParser().parseFromString(`<body>${html}</body>`, 'text/html').body;
  liftBlocks(body);
  return children(body, context, keyPrefix);
}

/** The rendered HTML of a source, for callers that only need text (plain Markdown, no tags). */
export function renderMarkdown(source: string, inline = false): string {
  return inline ? renderer.renderInline(source) : renderer.render(source);
}

export default function MarkdownRenderer({
  source,
  inline,
  id,
  className,
  variables,
  headingShift = 0,
  debug,
}: MarkdownProps) {
  const openLink = useOpenLink();
  const t = useTranslation().Markdown;
  const content = useMemo(() => {
    const context: Context = {
      variables,
      headingShift,
      debug: Boolean(debug),
      onMissingInformation: (hidden) =>
        showAlert({
          headline: t.matErrorHeadline(),
          description: debug ? `${t.matErrorDescription()}\n\n${hidden}` : t.matErrorDescription(),
          submitText: 'Ok',
          cancelText: t.matErrorSupportButton(),
          cancelable: true,
          onCancel: () => void events.emit('fail.open', { subject: t.matErrorHeadline(), supportMessage: hidden }),
        }),
    };
    try {
      return renderTree(source, context, Boolean(inline), 'm');
    } catch (error) {
      getLoggingProvider().logMessage('Markdown Rendering Issue', {
        type: 'warning',
        data: { hash: hashOf(source), error: String(error) },
      });
      return [<p key="plain">{source}</p>];
    }
  }, [source, inline, variables, headingShift, debug, t]);
  const onClick = (event: MouseEvent<HTMLElement>) => {
    const anchor = (event.target as Element).closest('a');
    const href = anchor?.getAttribute('href');
    if (!href) return;
    event.preventDefault();
    openLink(href);
  };
  const Tag = inline ? 'span' : 'div';
  return (
    <Tag id={id} className={['qv-markdown', className].filter(Boolean).join(' ')} onClick={onClick}>
      {content}
    </Tag>
  );
}
