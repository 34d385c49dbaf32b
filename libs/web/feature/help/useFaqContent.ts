// A FAQ topic for a screen: shown at once when this session loaded it before, else loaded now.
import { useCallback, useEffect, useState } from 'react';
import { faqContent, type DynamicContentDocument, type DynamicContentResource } from '@quorvanta/feature/faq';
import { useContentUrl } from '@quorvanta/feature/ui';
import { getLoggingProvider, useLocale } from '@quorvanta/util';

export type FaqContentState =
  { status: 'loading' } | { status: 'failed'; retry(): void } | { status: 'ready'; document: DynamicContentDocument };

export function useFaqContent(topic: DynamicContentResource, tags?: readonly string[]): FaqContentState {
  const contentUrl = useContentUrl();
  const lang = useLocale();
  const tagKey = JSON.stringify(tags ?? []);
  const [attempt, setAttempt] = useState(0);
  const [state, setState] = useState<FaqContentState>({ status: 'loading' });
  const retry = useCallback(() => setAttempt((n) => n + 1), []);

  useEffect(() => {
    const request = { contentUrl, topic, lang, tags: JSON.parse(tagKey) as string[] };
    const known = faqContent.peek(request);
    if (known) {
      setState({ status: 'ready', document: known });
      return;
    }
    let current = true;
    setState({ status: 'loading' });
    faqContent.load(request).then(
      (document) => current && setState({ status: 'ready', document }),
      (error: unknown) => {
        getLoggingProvider().logException(error, { type: 'warning' });
        if (current) setState({ status: 'failed', retry });
      },
    );
    return () => {
      current = false;
    };
  }, [contentUrl, topic, lang, tagKey, attempt, retry]);

  return state;
}
