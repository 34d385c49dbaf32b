import { describe, expect, it, vi } from 'vitest';
import type { DynamicContentDocument } from '@quorvanta/api';
import { createFaqContentLoader, filterByTags, readDocument, type FaqRequest } from './faqContent';

const child = (path: string, tags?: string[]) => ({ path, data: { title: path, tags }, content: `${path} text` });

const DOCUMENT: DynamicContentDocument = {
  data: { title: 'Anmelden', tags: [] },
  content: 'Intro',
  children: [child('code', ['anmelden', 'code']), child('konto', ['registrieren']), child('ohne')],
};

const request = (overrides: Partial<FaqRequest> = {}): FaqRequest => ({
  contentUrl: 'http://content.test',
  topic: 'login-faq',
  lang: 'de',
  ...overrides,
});

describe('filterByTags', () => {
  it.each([
    { tags: undefined, paths: ['code', 'konto', 'ohne'] },
    { tags: [], paths: ['code', 'konto', 'ohne'] },
    { tags: ['registrieren'], paths: ['konto'] },
    { tags: ['code', 'registrieren'], paths: ['code', 'konto'] },
    { tags: ['bezahlung'], paths: [] },
  ])('tags $tags keep $paths', ({ tags, paths }) => {
    const filtered = filterByTags(DOCUMENT, tags);
    expect(filtered.children?.map((entry) => entry.path)).toEqual(paths);
    expect(filtered.content).toBe('Intro');
  });
});

describe('readDocument', () => {
  it('drops children without a path and fields of the wrong kind', () => {
    const read = readDocument({
      data: { title: 3, subtitle: 'Unter', tags: ['a', 1] },
      content: ['no'],
      children: [null, 'x', { content: 'no path' }, { path: 'p', data: 'x', content: 'Text' }],
    });
    expect(read).toEqual({
      data: { title: undefined, subtitle: 'Unter', tags: ['a'] },
      content: undefined,
      children: [{ path: 'p', data: undefined, content: 'Text' }],
    });
  });

  it.each([null, 'text', 4])('refuses %s as a document', (value) => {
    expect(() => readDocument(value)).toThrow(TypeError);
  });
});

describe('the FAQ loader', () => {
  it('asks once per topic, language and address, also while a load runs', async () => {
    const fetchDocument = vi.fn(async () => DOCUMENT);
    const loader = createFaqContentLoader(fetchDocument);
    const [first, second] = await Promise.all([loader.load(request()), loader.load(request({ tags: ['code'] }))]);
    await loader.load(request());
    expect(fetchDocument).toHaveBeenCalledTimes(1);
    expect(first.children).toHaveLength(3);
    expect(second.children?.map((entry) => entry.path)).toEqual(['code']);

    await loader.load(request({ lang: 'en' }));
    await loader.load(request({ topic: 'chat-faq' }));
    await loader.load(request({ contentUrl: 'http://other.test' }));
    expect(fetchDocument.mock.calls).toEqual([
      ['http://content.test', 'login-faq', 'de'],
      ['http://content.test', 'login-faq', 'en'],
      ['http://content.test', 'chat-faq', 'de'],
      ['http://other.test', 'login-faq', 'de'],
    ]);
  });

  it('shows a loaded document at once, filtered by the tags asked for', async () => {
    const loader = createFaqContentLoader(async () => DOCUMENT);
    expect(loader.peek(request())).toBeUndefined();
    await loader.load(request());
    expect(loader.peek(request({ tags: ['registrieren'] }))?.children?.map((entry) => entry.path)).toEqual(['konto']);
    expect(loader.peek(request({ lang: 'en' }))).toBeUndefined();
  });

  it.each([
    { name: 'a failed request', fault: () => Promise.reject(new Error('offline')) },
    { name: 'an answer that is no document', fault: async () => 'Not Found' as unknown as DynamicContentDocument },
  ])('does not keep $name: the next load asks again', async ({ fault }) => {
    const fetchDocument = vi.fn<() => Promise<DynamicContentDocument>>().mockImplementationOnce(fault);
    fetchDocument.mockResolvedValue(DOCUMENT);
    const loader = createFaqContentLoader(fetchDocument);
    await expect(loader.load(request())).rejects.toThrow();
    expect(loader.peek(request())).toBeUndefined();
    await expect(loader.load(request())).resolves.toMatchObject({ content: 'Intro' });
    expect(fetchDocument).toHaveBeenCalledTimes(2);
  });
});
