import { describe, expect, it } from 'vitest';
import { setYearIdSelector } from '@quorvanta/util';
import { year } from '@quorvanta/feature/years/testing/fixtures';
import { previewDeclarationSucceeded } from '../state/submissionState';
import { readyYear, storeWithYears } from '../testing/fixtures';
import { FLOW_PAGES, getGuardRedirect, getPagePath, reachablePage, type PageKey } from './pages';

describe('page addresses', () => {
  const store = storeWithYears([readyYear('y1', { year: 2024 }), readyYear('b1', { year: 2021, legacy: true })]);

  it.each([
    ['check', 'y1', '/jahr/2024/ueberpruefen'],
    ['check', 'b1', '/steuerjahr/2021/vorschau'],
    ['flowDone', 'b1', '/steuerjahr/2021/abschluss'],
    ['terms', 'y1', '/jahr/2024/bedingungen'],
    ['paySwitch', 'b1', '/steuerjahr/2021/bezahlung-wechseln'],
    ['preview', 'unknown', '/'],
    ['preview', undefined, '/'],
  ] as [PageKey, string | undefined, string][])('%s of %s is %s', (key, yearId, path) => {
    expect(getPagePath(store.getState(), key, yearId)).toBe(path);
  });

  it('knows every step of the flow for both kinds of year', () => {
    for (const [key, [modern, legacy]] of Object.entries(FLOW_PAGES)) {
      expect(modern.startsWith('/jahr/[yearId]'), key).toBe(true);
      expect(legacy.startsWith('/steuerjahr/[id]'), key).toBe(true);
    }
  });

  it.each([
    ['flowDone', 'flowDone'],
    ['preview', 'preview'],
    ['terms', 'year'],
    ['submit', 'year'],
  ] as [PageKey, PageKey][])('a button to %s leads to %s while later steps are missing', (key, reached) => {
    expect(reachablePage(key)).toBe(reached);
  });
});

describe('guards of a task-based year', () => {
  const notReady = year('y1', { metadata: { readyForSubmission: false }, tasks: [] });
  const ready = readyYear('y1');
  const submitted = readyYear('y1', { submission: { submitId: 's1' } as never });

  it.each([
    ['an unfinished year', 'flowDone', false, false, 'year', notReady],
    ['an unfinished year', 'check', true, false, 'year', notReady],
    ['an unfinished year', 'preview', false, false, 'year', notReady],
    ['an unfinished year', 'terms', false, true, 'year', notReady],
    ['a ready year', 'flowDone', false, false, undefined, ready],
    ['a ready year', 'preview', false, false, undefined, ready],
    ['a ready year', 'check', true, false, undefined, ready],
    ['a ready year without the quick check', 'check', false, false, 'preview', ready],
    ['a ready year without a preview', 'terms', false, false, 'flowDone', ready],
    ['a ready year without a preview', 'payNow', false, false, 'flowDone', ready],
    ['a ready year without a preview', 'submit', false, false, 'year', ready],
    ['a ready year after its preview', 'terms', false, true, undefined, ready],
    ['a ready year after its preview', 'submit', false, true, undefined, ready],
    ['a year not sent yet', 'dashboard', false, true, 'year', ready],
    ['a sent year', 'dashboard', false, false, undefined, submitted],
    ['a sent year', 'taxOffice', false, false, undefined, submitted],
  ] as const)(
    '%s on %s (quick check on: %s, previewed: %s) goes to %s',
    (_, key, checkOn, previewed, expected, entry) => {
      const store = storeWithYears([entry]);
      if (checkOn) store.dispatch({ type: 'QV/SET_FEATURE_FLAGS', payload: { plausibilityCheck: true } });
      if (previewed) store.dispatch(previewDeclarationSucceeded({ yearId: 'y1', submitId: 's1' }));
      expect(getGuardRedirect(store.getState(), key, 'y1')).toBe(expected);
    },
  );

  it('judges no year before it is loaded', () => {
    expect(getGuardRedirect(storeWithYears([]).getState(), 'terms', 'y1')).toBeUndefined();
  });
});

describe('guards of a legacy year', () => {
  const finalMessage = { id: 'm2', message: { type: 'final' } };
  const openQuestion = { id: 'm2', message: { type: 'text' }, request: { type: 'text' } };
  const chatWith = (last: object, submitId?: string) => ({
    chat: {
      bots: { index: { b1: { id: 'b1', botStatus: { status: 'editing', submitId } } }, list: ['b1'] },
      messages: { index: { m1: { id: 'm1' }, m2: last }, lists: [['m1', 'm2']], listIndex: 0, heights: {} },
    },
  });

  it.each([
    ['an unfinished chat', 'flowDone', 'year', openQuestion, undefined],
    ['an unfinished chat', 'payNow', 'year', openQuestion, undefined],
    ['a finished chat', 'flowDone', undefined, finalMessage, undefined],
    ['a finished chat', 'check', undefined, finalMessage, undefined],
    ['a finished chat without a preview', 'terms', 'year', finalMessage, undefined],
    ['a finished chat without a preview', 'payNow', 'flowDone', finalMessage, undefined],
    ['a finished chat after its preview', 'terms', undefined, finalMessage, 's1'],
    ['an unfinished chat', 'taxOffice', undefined, openQuestion, undefined],
  ] as const)('%s on %s goes to %s', (_, key, expected, last, submitId) => {
    const store = storeWithYears([year('b1', { legacy: true })], chatWith(last, submitId) as never);
    setYearIdSelector(() => store.getState().years.activeYearId);
    expect(getGuardRedirect(store.getState(), key as PageKey, 'b1')).toBe(expected);
  });
});

describe('screens after a legacy chat while it is not done', () => {
  const openQuestion = { id: 'm2', message: { type: 'text' }, request: { type: 'text' } };
  const finalMessage = { id: 'm2', message: { type: 'final' } };
  const chat = (last: object | undefined, botStatus: object = { status: 'editing' }) => ({
    chat: {
      bots: { index: { b1: { id: 'b1', botStatus } }, list: ['b1'] },
      messages: last
        ? { index: { m1: { id: 'm1' }, m2: last }, lists: [['m1', 'm2']], listIndex: 0, heights: {} }
        : { index: {}, lists: [[]], listIndex: 0, heights: {} },
    },
  });
  const delivered = { status: 'editing', lastDelivered: { status: 'sent' } };

  // The dashboard is guarded by nothing else, so each case shows this guard alone.
  it.each([
    ['the chat of the route’s year stops at a question', 'b1', chat(openQuestion), 'year'],
    ['the chat is finished', 'b1', chat(finalMessage), undefined],
    ['the chat has no messages (not loaded)', 'b1', chat(undefined), undefined],
    ['the year was delivered before', 'b1', chat(openQuestion, delivered), undefined],
    ['the chat on hand is another year’s', 'b2', chat(openQuestion), undefined],
  ] as const)('%s: goes to %s', (_, activeYearId, chatState, expected) => {
    const store = storeWithYears([year('b1', { legacy: true })], chatState as never);
    setYearIdSelector(() => activeYearId);
    expect(getGuardRedirect(store.getState(), 'dashboard', 'b1')).toBe(expected);
  });
});
