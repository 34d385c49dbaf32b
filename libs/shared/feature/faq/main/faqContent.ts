// Loading FAQ topics: one request per topic, language and content address for the whole session.
// A failed load is forgotten, so the next attempt asks again.
import { Api, type DynamicContentChild, type DynamicContentDocument } from '@quorvanta/api';
import type { DynamicContentResource } from '../types/topics';

export type FetchDynamicContent = (
  contentUrl: string,
  topic: DynamicContentResource,
  lang: string,
) => Promise<DynamicContentDocument>;

export interface FaqRequest {
  contentUrl: string;
  topic: DynamicContentResource;
  lang: string;
  /** Keep only the children carrying at least one of these tags; none or empty keeps all. */
  tags?: readonly string[];
}

const text = (value: unknown): string | undefined => (typeof value === 'string' ? value : undefined);

function data(value: unknown): DynamicContentDocument['data'] {
  if (typeof value !== 'object' || value === null) return undefined;
  const record = value as Record<string, unknown>;
  const tags = Array.isArray(record.tags) ? record.tags.filter((tag): tag is string => typeof tag === 'string') : [];
  return { title: text(record.title), subtitle: text(record.subtitle), tags };
}

/** Reads a document from outside defensively: fields of the wrong kind count as absent. */
export function readDocument(value: unknown): DynamicContentDocument {
  if (typeof value !== 'object' || value === null) throw new TypeError('a FAQ document must be an object');
  const record = value as Record<string, unknown>;
  const children: DynamicContentChild[] = [];
  for (const child of Array.isArray(record.children) ? record.children : []) {
    if (typeof child !== 'object' || child === null) continue;
    const entry = child as Record<string, unknown>;
    const path = text(entry.path);
    if (path === undefined) continue;
    children.push({ path, data: data(entry.data), content: text(entry.content) });
  }
  return { data: data(record.data), content: text(record.content), children };
}

export function filterByTags(document: DynamicContentDocument, tags?: readonly string[]): DynamicContentDocument {
  if (!tags?.length) return document;
  const wanted = new Set(tags);
  return {
    ...document,
    children: (document.children ?? []).filter((child) => child.data?.tags?.some((tag) => wanted.has(tag))),
  };
}

export interface FaqContentLoader {
  load(request: FaqRequest): Promise<DynamicContentDocument>;
  /** The document when it is already loaded, so a screen can show it without waiting. */
  peek(request: FaqRequest): DynamicContentDocument | undefined;
}

export function createFaqContentLoader(fetchDocument: FetchDynamicContent): FaqContentLoader {
  const pending = new Map<string, Promise<DynamicContentDocument>>();
  const loaded = new Map<string, DynamicContentDocument>();
  const keyOf = ({ contentUrl, topic, lang }: FaqRequest) => JSON.stringify([contentUrl, lang, topic]);

  return {
    load(request) {
      const key = keyOf(request);
      let entry = pending.get(key);
      if (!entry) {
        entry = fetchDocument(request.contentUrl, request.topic, request.lang).then(readDocument);
        pending.set(key, entry);
        entry.then(
          (document) => loaded.set(key, document),
          () => pending.delete(key),
        );
      }
      return entry.then((document) => filterByTags(document, request.tags));
    },
    peek(request) {
      const document = loaded.get(keyOf(request));
      return document && filterByTags(document, request.tags);
    },
  };
}

/** The session's loader over the real content address. */
export const faqContent: FaqContentLoader = createFaqContentLoader((contentUrl, topic, lang) =>
  Api.fetchDynamicContent(contentUrl, topic, lang),
);
