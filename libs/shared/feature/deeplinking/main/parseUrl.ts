// Links (in the product's web address or the app scheme) to deep-link actions.
import { WEB_APP_URL } from '@quorvanta/feature/ui';
import { catalogueAction, type DeepLinkAction, type DeepLinkActionName } from './catalogue';

const APP_SCHEME = 'com.quorvanta:';

/** Patterns without parameters: the whole cut link must equal W followed by the path. */
const STATIC_PATTERNS: readonly [string, DeepLinkActionName][] = [
  ['', 'noop'],
  ['/client-survey/', 'clientSurvey'],
  ['/vorausgefuellte-steuererklaerung', 'vast'],
  ['/freunde-werben-freunde', 'referral'],
  ['/deals', 'shop'],
  ['/steuerjahr-anzeigen', 'taxYear'],
  ['/email-aendern', 'changeEmail'],
  ['/account/confirm', 'accountConfirmed'],
  ['/passwort-aendern', 'changePassword'],
  ['/sprache-aendern', 'changeLanguage'],
  ['/debug/on', 'activateDebugMode'],
  ['/debug/off', 'deactivateDebugMode'],
  ['/debug/devmenu/on', 'activateDevMenu'],
  ['/debug/devmenu/off', 'deactivateDevMenu'],
  ['/info', 'openBrowser'],
  ['/mini-app', 'openWebFeature'],
  ['/feature', 'openWebFeature'],
  ['/support', 'support'],
  ['/werte-uebertragen', 'transferValues'],
  ['/theme-builder', 'openThemeBuilder'],
  ['/debug/e2e', 'activateE2E'],
  ['/debug/navigate-back', 'navigateBack'],
  ['/debug/system-bars/hide', 'systemBarsHide'],
  ['/debug/system-bars/revert', 'systemBarsRevert'],
  ['/ai-companion', 'aiCompanion'],
];

/** Patterns with parameters, tried in this order; the first whole match wins. */
const PARAMETER_PATTERNS: readonly [string, DeepLinkActionName][] = [
  ['/client-survey/{surveyId}', 'clientSurveyWithSurveyId'],
  ['/deals/{id}', 'shopProduct'],
  ['/steuerjahr-{year}', 'taxYear'],
  ['/login/confirm/{lang}', 'loginConfirmed'],
  ['/account/delete/confirm/{lang}', 'accountDeleteConfirmed'],
  ['/password/delete/confirm/{lang}', 'passwordDeleteConfirmed'],
  ['/password/confirm/{lang}', 'passwordSetConfirmed'],
  ['/email/change/confirm/{lang}', 'oldEmailConfirmed'],
  ['/email/confirm/{lang}', 'emailChangeConfirmed'],
  ['/sprache-aendern/{locale}', 'changeLanguageDirectly'],
  ['/i/{code}', 'invite'],
  ['/c/{code}', 'coupon'],
  ['/debug/feature/{feature}/on', 'activateFeature'],
  ['/debug/feature/{feature}/off', 'deactivateFeature'],
  ['/debug/env-{name}', 'changeEnvironment'],
  ['/theme/{themes}', 'setThemes'],
  ['/payment/{year}/{lang}', 'payment'],
  ['/debug/year/{year}/reset', 'resetYear'],
  ['/debug/year/{year}/reset/task/{task}', 'resetTask'],
  ['/task-anzeigen/{task}', 'task'],
  ['/year/{year}/task/{task}', 'task'],
];

const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

interface CompiledPattern {
  regExp: RegExp;
  names: string[];
  action: DeepLinkActionName;
}

function compile(base: string): CompiledPattern[] {
  return PARAMETER_PATTERNS.map(([pattern, action]) => {
    const names: string[] = [];
    // Each parameter takes the shortest non-empty text that still lets the whole link match.
    const body = pattern
      .split(/(\{\w+\})/)
      .map((part) => {
        const name = /^\{(\w+)\}$/.exec(part)?.[1];
        if (!name) return escapeRegExp(part);
        names.push(name);
        return '(.+?)';
      })
      .join('');
    return { regExp: new RegExp(`^${escapeRegExp(base)}${body}$`), names, action };
  });
}

let compiled: { base: string; patterns: CompiledPattern[] } | undefined;
function parameterPatterns(base: string): CompiledPattern[] {
  if (compiled?.base !== base) compiled = { base, patterns: compile(base) };
  return compiled.patterns;
}

function decode(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

/** The action a link stands for, or nothing. `base` is the web application's address (W). */
export function parseUrl(link: string, base: string = WEB_APP_URL): DeepLinkAction | undefined {
  const queryAt = link.indexOf('?');
  let cut = queryAt < 0 ? link : link.slice(0, queryAt);
  const query: Record<string, string> = {};
  if (queryAt >= 0) for (const [key, value] of new URLSearchParams(link.slice(queryAt + 1))) query[key] = value;

  if (cut.startsWith(`${APP_SCHEME}//`)) cut = `${base}/${cut.slice(APP_SCHEME.length + 2)}`;

  const fixed = STATIC_PATTERNS.find(([path]) => cut === `${base}${path}`);
  if (fixed) return catalogueAction(fixed[1], query, link);

  for (const { regExp, names, action } of parameterPatterns(base)) {
    const match = regExp.exec(cut);
    if (!match) continue;
    const params = Object.fromEntries(names.map((name, i) => [name, decode(match[i + 1])]));
    return catalogueAction(action, { ...params, ...query }, link);
  }
  return undefined;
}

/** The link W followed by `path`. */
export const deeplink = (path: string, base: string = WEB_APP_URL): string => `${base}${path}`;

/** A link this application answers: below the web application's host, or in the app scheme. */
export function isValidDeepLink(link: string, base: string = WEB_APP_URL): boolean {
  try {
    const url = new URL(link);
    return url.protocol === APP_SCHEME || url.host === new URL(base).host;
  } catch {
    return false;
  }
}
