// Help documents (FAQ topics) under the content address, which may be another host than the back end.
import { fetchIt } from '../fetchIt';
import { segment, withQuery } from '../qs';

export interface DynamicContentData {
  title?: string;
  subtitle?: string;
  tags?: string[];
}

export interface DynamicContentChild {
  data?: DynamicContentData;
  content?: string;
  /** Unique within its document. */
  path: string;
}

export interface DynamicContentDocument {
  data?: DynamicContentData;
  /** Markdown. */
  content?: string;
  children?: DynamicContentChild[];
}

export const contentEndpoints = {
  fetchDynamicContent: (contentUrl: string, topic: string, lang: string) =>
    fetchIt<DynamicContentDocument>(withQuery(`${contentUrl}/${segment(topic)}.json`, { lang })),
};
