import { beforeAll, describe, expect, it } from 'vitest';
import { getTranslation, setLocale } from '@quorvanta/util';
import { catalogueAction } from '@quorvanta/feature/deeplinking';
import { pendingLinkText } from './Welcome';

beforeAll(() => setLocale('de'));

describe('what the welcome screen says about a waiting link', () => {
  it.each([
    ['an invitation with its sender', 'invite', { sendername: 'Ada' }, 'wird deine Einladung von Ada aktiviert 🎁'],
    ['an invitation', 'invite', {}, 'wird deine Einladung aktiviert 🎁'],
    ['a coupon', 'coupon', {}, 'wird dein Gutschein aktiviert 🏷️'],
    ['an action for existing accounts', 'taxYear', {}, 'Nach der Anmeldung wird die Aktion ausgeführt'],
    ['any other action', 'support', {}, 'Nach der Registrierung oder Anmeldung wird die Aktion ausgeführt'],
  ] as const)('%s', (_, name, payload, text) => {
    const action = catalogueAction(name, { ...payload });
    expect(pendingLinkText(action, getTranslation().WelcomeInfo)).toContain(text);
  });
});
