import { describe, expect, it } from 'vitest';
import { createRootStore } from '@quorvanta/feature/store';
import { catalogueAction, dependenciesMet, type DeepLinkAction } from './catalogue';
import { isValidDeepLink, parseUrl } from './parseUrl';
import {
  executeAction,
  getDeepLinkAction,
  getLastDeepLinkAction,
  removeDeepLinkActionOn,
  setDeepLink,
} from './actions';

const W = 'https://app.example.test';

describe('parseUrl', () => {
  it.each<[string, string | undefined, Record<string, string>?]>([
    [W, 'noop', {}],
    [`${W}/`, undefined],
    [`${W}/client-survey/`, 'clientSurvey', {}],
    [`${W}/client-survey/s-1`, 'clientSurveyWithSurveyId', { surveyId: 's-1' }],
    [`${W}/steuerjahr-anzeigen`, 'taxYear', {}],
    [`${W}/steuerjahr-2024`, 'taxYear', { year: '2024' }],
    [`${W}/login/confirm/de?code=abc&email=a%40b.de`, 'loginConfirmed', { lang: 'de', code: 'abc', email: 'a@b.de' }],
    [`${W}/password/delete/confirm/en?code=1`, 'passwordDeleteConfirmed', { lang: 'en', code: '1' }],
    [`${W}/password/confirm/de?code=1&set=true`, 'passwordSetConfirmed', { lang: 'de', code: '1', set: 'true' }],
    [`${W}/email/change/confirm/de?code=1`, 'oldEmailConfirmed', { lang: 'de', code: '1' }],
    [`${W}/email/confirm/de?code=1`, 'emailChangeConfirmed', { lang: 'de', code: '1' }],
    [`${W}/sprache-aendern`, 'changeLanguage', {}],
    [`${W}/sprache-aendern/en`, 'changeLanguageDirectly', { locale: 'en' }],
    [`${W}/i/ABC`, 'invite', { code: 'ABC' }],
    [`${W}/debug/feature/aiCompanion/on`, 'activateFeature', { feature: 'aiCompanion' }],
    [`${W}/debug/feature/aiCompanion/off`, 'deactivateFeature', { feature: 'aiCompanion' }],
    [`${W}/debug/env-staging`, 'changeEnvironment', { name: 'staging' }],
    [`${W}/debug/year/2024/reset`, 'resetYear', { year: '2024' }],
    [`${W}/debug/year/2024/reset/task/t7`, 'resetTask', { year: '2024', task: 't7' }],
    [`${W}/year/2024/task/t7`, 'task', { year: '2024', task: 't7' }],
    [`${W}/task-anzeigen/t7`, 'task', { task: 't7' }],
    // Query values win over path parameters.
    [`${W}/i/ABC?code=XYZ`, 'invite', { code: 'XYZ' }],
    // The app scheme stands for the web address.
    ['com.quorvanta://i/ABC', 'invite', { code: 'ABC' }],
    ['com.quorvanta://debug/on', 'activateDebugMode', {}],
    [`${W}/i/`, undefined],
    [`${W}/unbekannt`, undefined],
    ['https://elsewhere.test/i/ABC', undefined],
    ['quorvanta://i/ABC', undefined],
  ])('%s -> %s', (link, action, payload) => {
    const parsed = parseUrl(link, W);
    expect(parsed?.action).toBe(action);
    if (parsed) expect(parsed).toMatchObject({ payload, url: link });
  });

  it('carries the dependencies and removal marker of the catalogue', () => {
    expect(parseUrl(`${W}/year/2024/task/t7`, W)).toMatchObject({
      dependencies: ['profile', 'bots'],
      removeOn: ['registration'],
    });
    expect(parseUrl(`${W}/debug/on`, W)?.dependencies).toEqual([]);
  });
});

it.each([
  [`${W}/i/ABC`, true],
  ['com.quorvanta://i/ABC', true],
  ['https://elsewhere.test/i/ABC', false],
  ['not a link', false],
])('isValidDeepLink(%s) = %s', (link, valid) => expect(isValidDeepLink(link, W)).toBe(valid));

describe('dependencies of a waiting action', () => {
  const ready = { authenticated: true, yearsLoaded: true, remoteConfigInitialized: true };
  it.each<[string, Partial<typeof ready>, boolean]>([
    ['loginConfirmed', { authenticated: false, yearsLoaded: false, remoteConfigInitialized: false }, true],
    ['invite', { authenticated: false }, false],
    ['invite', {}, true],
    ['taxYear', { yearsLoaded: false }, false],
    ['taxYear', { remoteConfigInitialized: false }, true],
    ['referral', { remoteConfigInitialized: false }, false],
    ['referral', { yearsLoaded: false }, true],
  ])('%s with %o runs: %s', (name, change, runs) => {
    const action = catalogueAction(name as DeepLinkAction['action']);
    expect(dependenciesMet(action, { ...ready, ...change })).toBe(runs);
  });
});

describe('the pending action', () => {
  it('is replaced by a newer link, keeps the last one and is dropped only by its own marker', async () => {
    const store = createRootStore();
    expect(await store.dispatch(setDeepLink('https://app.quorvanta.de/i/ABC'))).toBe(true);
    expect(getDeepLinkAction(store.getState())?.action).toBe('invite');
    expect(await store.dispatch(setDeepLink('https://elsewhere.test/i/ABC'))).toBe(false);
    expect(getDeepLinkAction(store.getState())?.action).toBe('invite');

    store.dispatch(executeAction('taxYear', { year: '2024' }));
    await store.dispatch(removeDeepLinkActionOn('somethingElse'));
    expect(getDeepLinkAction(store.getState())?.payload).toEqual({ year: '2024' });
    await store.dispatch(removeDeepLinkActionOn('registration'));
    expect(getDeepLinkAction(store.getState())).toBeUndefined();
    expect(getLastDeepLinkAction(store.getState())?.action).toBe('taxYear');

    // "invite" is not marked for registration.
    store.dispatch(executeAction('invite', { code: 'A' }));
    await store.dispatch(removeDeepLinkActionOn('registration'));
    expect(getDeepLinkAction(store.getState())?.action).toBe('invite');
  });
});
