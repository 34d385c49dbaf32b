import { beforeEach, describe, expect, it } from 'vitest';
import { setApiProvider, setPlacesProvider, updateConfig } from '@quorvanta/util';
import { Api } from './api';
import { createPlacesProvider } from './placesProvider';
import { API_URL, fakeBackEnd, installClient, json, type RecordedRequest } from './testing/fakeBackEnd';

const tokens = { accessToken: 'a1', refreshToken: 'r1', userId: 'u1' };
const email = 'anna@example.test';
const basic = (secret: string) => `Basic ${btoa(`${email}:${secret}`)}`;
const message = { id: 'm1', response: { id: 'r7' } };
const bot = { botId: 'b1', version: 3 };
const answer = {
  id: 'a1',
  botId: 'b1',
  from: 'u1',
  to: 'bot',
  timestamp: '2024-01-01T00:00:00Z',
  message: { type: 'text' as const, text: 'Ja' },
};

/** Operation, call, method, address after the base, JSON body (undefined: none), extra headers. */
type Row = [string, () => Promise<unknown>, string, string, unknown?, Record<string, string>?];

// prettier-ignore
const catalogue: Row[] = [
  ['requestLogin', () => Api.requestLogin(email, true), 'POST', 'login?debug=false', { email, forcePasswordless: true }],
  ['requestLoginCode', () => Api.requestLoginCode(), 'PUT', 'passwordless/login?debug=false'],
  ['fetchUser', () => Api.fetchUser(), 'GET', 'users/u1?debug=false'],
  ['updateUser', () => Api.updateUser({ forename: 'Anna', newsEmailNotifications: true }), 'PATCH', 'users/u1?forename=Anna&news_email_notifications=true&debug=false'],
  ['updateLanguage', () => Api.updateLanguage('en'), 'PATCH', 'users/u1/language?debug=false', { language: 'en' }],
  ['updateInformation', () => Api.updateInformation('v/1', 'x'), 'PATCH', 'users/u1/information/v%2F1?debug=false', { value: 'x' }],
  ['forgotPassword', () => Api.forgotPassword(email), 'GET', 'password/forgot?deeplink=true&email=anna%40example.test&debug=false'],
  ['requestPasswordSetCode', () => Api.requestPasswordSetCode(email), 'GET', 'password/forgot?deeplink=true&email=anna%40example.test&passwordless=true&debug=false'],
  ['setPassword', () => Api.setPassword('link-code', 'neu'), 'PUT', 'password/reset?auth_method=20231016&debug=false', undefined, { Authorization: `Basic ${btoa('link-code:neu')}` }],
  ['updatePassword', () => Api.updatePassword(email, 'alt', 'neu'), 'PATCH', 'users/u1/password?auth_method=20231016&debug=false', { newPassword: 'neu' }, { Authorization: basic('alt') }],
  ['requestPasswordDeleteCode', () => Api.requestPasswordDeleteCode(), 'DELETE', 'users/u1/password?debug=false'],
  ['deletePassword', () => Api.deletePassword('c0de'), 'DELETE', 'password/delete/confirm/c0de?debug=false'],
  ['updateEmail', () => Api.updateEmail(email, 'pw', 'neu@example.test'), 'PATCH', 'users/u1/email?auth_method=20231016&deeplink=true&new_email=neu%40example.test&debug=false', undefined, { Authorization: basic('pw') }],
  ['updateEmailPending', () => Api.updateEmailPending('neu@example.test'), 'PATCH', 'users/u1/email/pending?new_email=neu%40example.test&debug=false'],
  ['requestEmailChangeCode', () => Api.requestEmailChangeCode(), 'PATCH', 'users/u1/passwordless/email?debug=false'],
  ['requestNewEmailChangeCode', () => Api.requestNewEmailChangeCode('t1', 'neu@example.test'), 'PATCH', 'passwordless/email/confirm/t1?debug=false', { newEmail: 'neu@example.test' }],
  ['confirmEmail', () => Api.confirmEmail('k1'), 'GET', 'email?confirm=k1&deeplink=true&debug=false'],
  ['deleteAccount', () => Api.deleteAccount(email, 'pw', true), 'DELETE', 'users/u1?auth_method=20231016&force=true&debug=false', undefined, { Authorization: basic('pw') }],
  ['requestAccountDeleteCode', () => Api.requestAccountDeleteCode(), 'DELETE', 'users/u1/passwordless?debug=false'],
  ['deleteAccountWithCode', () => Api.deleteAccountWithCode('c1', false), 'DELETE', 'passwordless/delete/confirm/c1?force=false&debug=false'],
  ['deleteAccountPending', () => Api.deleteAccountPending(), 'DELETE', 'users/u1/pending?debug=false'],
  ['deleteUserData', () => Api.deleteUserData(), 'DELETE', 'users/u1?debug=false'],
  ['requestSMSCode', () => Api.requestSMSCode('+49151', 'h'), 'POST', 'users/u1/sms?debug=false', { phoneNo: '+49151', hashCode: 'h' }],
  ['confirmSMSCode', () => Api.confirmSMSCode('+49151', '1234'), 'PATCH', 'users/u1/sms?debug=false', { phoneNo: '+49151', code: '1234' }],
  ['fetchPhoneInfo', () => Api.fetchPhoneInfo('s1'), 'GET', 'users/u1/phone?submit_id=s1&debug=false'],

  ['fetchDevices', () => Api.fetchDevices(), 'GET', 'users/u1/devices?debug=false'],
  ['deleteDevice', () => Api.deleteDevice('d2'), 'DELETE', 'users/u1/devices/d2?debug=false'],
  ['updateFCMToken', () => Api.updateFCMToken('u1', 'tok:1', 'apns'), 'PUT', 'users/u1/devices/device-1/pushtoken/tok%3A1?debug=false', { apnsToken: 'apns' }],
  ['deleteFCMToken', () => Api.deleteFCMToken(), 'DELETE', 'users/u1/devices/device-1/pushtoken?debug=false'],
  ['acknowledgePushMessage', () => Api.acknowledgePushMessage('p1'), 'PUT', 'push/p1/acknowledgement?debug=false'],
  ['sendTestFCMMessage', () => Api.sendTestFCMMessage({ title: 't' }), 'POST', 'debug/users/u1/push?debug=false', { raw: { title: 't' } }],
  ['fetchForcedUpdates', () => Api.fetchForcedUpdates(), 'POST', 'client/info/update?debug=false', expect.objectContaining({ id: 'device-1', appVersion: '3.2.2' })],
  ['fetchConfig', () => Api.fetchConfig(), 'POST', 'client/info/config?debug=false', expect.objectContaining({ id: 'device-1' })],

  ['fetchBots', () => Api.fetchBots(), 'GET', 'bots?scope=production&debug=false'],
  ['fetchBotStatus', () => Api.fetchBotStatus('b1'), 'GET', 'bots/b1?scope=production&debug=false'],
  ['fetchMessages', () => Api.fetchMessages({ botId: 'b1' }), 'GET', 'messages?bot_id=b1&count=20&user_id=u1&debug=false'],
  ['sendMessage', () => Api.sendMessage(answer), 'POST', 'chat?autopilot=false&debug=false', { message: answer }],
  ['editMessage', () => Api.editMessage(message, bot), 'PATCH', 'messages/m1?autopilot=false&bot_id=b1&response_id=r7&version=3&debug=false'],
  ['deleteMessage', () => Api.deleteMessage(message, bot), 'DELETE', 'messages/m1?bot_id=b1&response_id=r7&version=3&debug=false'],
  ['deleteMessages', () => Api.deleteMessages('b1'), 'DELETE', 'messages?bot_id=b1&user_id=u1&debug=false'],
  ['searchInChat', () => Api.searchInChat('b1', 'Miete'), 'GET', 'messages/search?bot_id=b1&query=Miete&user_id=u1&debug=false'],
  ['fetchMessageInfo', () => Api.fetchMessageInfo('m1'), 'GET', 'help/m1?debug=false'],
  ['asyncValidate', () => Api.asyncValidate('iban', 'DE00', { strict: true }), 'POST', 'check?debug=false', { type: 'iban', value: 'DE00', options: { strict: true } }],
  ['fetchAutoComplete', () => Api.fetchAutoComplete('job', 'Lehr'), 'GET', 'autocomplete?query=Lehr&type=job&debug=false'],
  ['fetchPrefilledAddresses', () => Api.fetchPrefilledAddresses(), 'GET', 'autocomplete?type=address&debug=false'],
  ['resendCompletionMail', () => Api.resendCompletionMail('b1', 3), 'GET', 'users/u1/resend?bot_id=b1&version=3&debug=false'],
  ['fetchUserData', () => Api.fetchUserData('b1'), 'GET', 'users/u1/extra?bot_id=b1&debug=false'],
  ['fetchTasks', () => Api.fetchTasks('y1'), 'GET', 'years/y1/tasks?debug=false'],
  ['changeTaskStatus', () => Api.changeTaskStatus('y1', 't1', 'finish'), 'PATCH', 'years/y1/tasks/t1?debug=false', { action: 'finish' }],
  ['fetchPrefillSuggestions', () => Api.fetchPrefillSuggestions(), 'GET', 'prefill/suggestion?debug=false'],
  ['fetchPrefillDocuments', () => Api.fetchPrefillDocuments(2024), 'GET', 'prefill/documents?year=2024&debug=false'],
  ['fetchPrefillStatus', () => Api.fetchPrefillStatus('b1'), 'GET', 'prefill/status?bot_id=b1&debug=false'],

  ['previewDeclaration', () => Api.previewDeclaration('b1'), 'POST', 'users/u1/validate?authenticated=true&bot_id=b1&final=true&debug=false'],
  ['submitDeclaration', () => Api.submitDeclaration('s1', true), 'PUT', 'users/u1/submit?authenticated=true&final=true&submit_id=s1&debug=false'],
  ['fetchSubmitInfo', () => Api.fetchSubmitInfo('b1', 's1'), 'GET', 'users/u1/submit/info?bot_id=b1&submit_id=s1&debug=false'],
  ['fetchSubmissionPdf', () => Api.fetchSubmissionPdf('b1', 's1'), 'GET', 'users/u1/declaration?bot_id=b1&log_id=s1&debug=false'],
  ['fetchTaxOfficeAddress', () => Api.fetchTaxOfficeAddress('s1'), 'GET', 'users/u1/taxoffice?submit_id=s1&debug=false'],
  ['changeBotStatus', () => Api.changeBotStatus('b1', 'pendingSubmission', 's1'), 'PATCH', 'users/u1/bots/b1/state?status=pendingSubmission&submit_id=s1&debug=false'],
  ['unlockBot', () => Api.unlockBot('b1', 's1'), 'PATCH', 'users/u1/bots/b1/state?status=editing&submit_id=s1&debug=false'],
  ['fetchTaxCalculation', () => Api.fetchTaxCalculation('b1', 's1'), 'GET', 'bots/b1/taxcalc?submit_id=s1&debug=false'],
  ['fetchYearTaxCalculation', () => Api.fetchYearTaxCalculation('y/1'), 'GET', 'v2/years/y%2F1/taxcalc?debug=false'],

  ['paymentRequired', () => Api.paymentRequired('b1', 's1'), 'GET', 'users/u1/payment/inapp?bot_id=b1&providers=GoCardless%2CAbillify&submit_id=s1&debug=false'],
  ['handlePayment', () => Api.handlePayment('o1', 'GoCardless'), 'POST', 'users/u1/payment/inapp?providers=GoCardless%2CAbillify&debug=false', { offerId: 'o1', provider: 'GoCardless' }],
  ['getPaymentStatus', () => Api.getPaymentStatus('b1'), 'GET', 'users/u1/bots/b1/payment?providers=GoCardless%2CAbillify&debug=false'],
  ['finishPayLater', () => Api.finishPayLater('ord-1', 'Abillify'), 'POST', 'users/u1/payments/ord-1?providers=GoCardless%2CAbillify&debug=false', { provider: 'Abillify' }],
  ['fetchPaymentData', () => Api.fetchPaymentData('s1'), 'GET', 'payment/data?submit_id=s1&debug=false'],
  ['acceptCoupon', () => Api.acceptCoupon('SPAR10'), 'POST', 'users/u1/coupons/accept?debug=false', { couponCode: 'SPAR10' }],
  ['fetchInvites', () => Api.fetchInvites(true), 'GET', 'users/u1/invites?acknowledge=true&debug=false'],
  ['payoutInvites', () => Api.payoutInvites({ bankAccountId: 'ba1' }), 'POST', 'users/u1/invites/payouts?debug=false', { bankAccountId: 'ba1' }],
  ['acceptInvite', () => Api.acceptInvite('FREUND'), 'POST', 'users/u1/invites/accept?debug=false', { inviteCode: 'FREUND' }],
  ['remindInvitedUser', () => Api.remindInvitedUser('i1'), 'POST', 'users/u1/invites/push/i1?debug=false'],

  ['requestVast', () => Api.requestVast({ idNr: '1', birthday: '1990-01-01', name: 'A', type: 'self' }), 'POST', 'users/u1/vast/request?debug=false', { idNr: '1', birthday: '1990-01-01', name: 'A', type: 'self' }],
  ['unlockVast', () => Api.unlockVast('1', 'ABCD'), 'POST', 'users/u1/vast/unlock?debug=false', { idNr: '1', unlockCode: 'ABCD' }],
  ['cancelVastDeprecated', () => Api.cancelVastDeprecated('1'), 'POST', 'users/u1/vast/cancel?debug=false', { idNr: '1' }],
  ['triggerVastUpdate', () => Api.triggerVastUpdate('1'), 'POST', 'users/u1/vast/update?debug=false', { idNr: '1' }],
  ['fetchVastDocuments', () => Api.fetchVastDocuments(2024), 'GET', 'users/u1/vast/documents?year=2024&debug=false'],
  ['fetchPeople', () => Api.fetchPeople(), 'GET', 'users/u1/vast/suggestions?debug=false'],
  ['requestVastRetrieval', () => Api.requestVastRetrieval('self'), 'POST', 'users/u1/vast/retrieve?debug=false', { type: 'self' }],
  ['createIdentification', () => Api.createIdentification({ type: 'self', method: 'video' }), 'POST', 'users/u1/vast/v2/kyc/request?debug=false', { type: 'self', method: 'video' }],
  ['updateKYCStatus', () => Api.updateKYCStatus('self'), 'PATCH', 'users/u1/vast/v2/request/self/kyc?debug=false'],
  ['fetchVastMandate', () => Api.fetchVastMandate({ signed: true, type: 'self' }), 'GET', 'users/u1/vast/v2/vm/form?signed=true&type=self&debug=false'],
  ['confirmVastMandate', () => Api.confirmVastMandate({ type: 'self', signature: 'sig' }), 'POST', 'users/u1/vast/v2/vm/request/self?debug=false', { signature: 'sig' }],
  ['fetchVastStatus', () => Api.fetchVastStatus('self'), 'GET', 'users/u1/vast/v2/request/self?debug=false'],
  ['setVastData', () => Api.setVastData({ type: 'self', idNr: '1' }), 'PATCH', 'users/u1/vast/v2/request/self?debug=false', { idNr: '1' }],
  ['cancelVast', () => Api.cancelVast('self'), 'DELETE', 'users/u1/vast/v2/request/self?debug=false'],
  ['editVast', () => Api.editVast('self'), 'PATCH', 'users/u1/vast/v2/request/self/reset?debug=false'],

  ['getActiveSurveys', () => Api.getActiveSurveys(), 'GET', 'users/u1/surveys?debug=false'],
  ['getSurvey', () => Api.getSurvey('sv1'), 'GET', 'users/u1/surveys/sv1?debug=false'],
  ['sendSurveyData', () => Api.sendSurveyData('sv1', { answers: [1] }), 'POST', 'users/u1/surveys/sv1?debug=false', { answers: [1] }],
  ['geocode', () => Api.geocode({ zip: '10115', countryLong: 'Deutschland' }), 'POST', 'maps/place/geocode?debug=false', { address: { zip: '10115', countryLong: 'Deutschland' } }],
  ['places', () => Api.places({ input: 'Haupt' }), 'GET', 'maps/place/predictions?input=Haupt&debug=false'],
  ['placeDetails', () => Api.placeDetails('pl1'), 'GET', 'maps/place/predictions/details?id=pl1&debug=false'],
  ['uploadPayslip', () => Api.uploadPayslip(new Blob(['x'], { type: 'image/png' }), 2024), 'POST', 'documents/ocr/lstb?debug=false'],
];

/** Answers with enough shape for every operation's repairs. */
function answerFor(request: RecordedRequest) {
  if (request.path.startsWith('users/u1/payment/inapp') && request.method === 'POST')
    return json(200, { success: true });
  if (request.path.startsWith('bots?')) return json(200, { bots: [] });
  return json(200, { user: { id: 'u1' }, predictions: [], options: [] });
}

describe('endpoint catalogue', () => {
  beforeEach(() => installClient({ tokens }));

  it.each(catalogue)('%s', async (_name, call, method, address, body, headers) => {
    const requests = fakeBackEnd(answerFor);
    await call();
    expect(requests).toHaveLength(1);
    expect(requests[0].method).toBe(method);
    expect(requests[0].path).toBe(address);
    if (body !== undefined) expect(JSON.parse(String(requests[0].body))).toEqual(body);
    expect(requests[0].headers).toMatchObject(headers ?? { Authorization: 'Bearer a1' });
  });

  it('gives the review and submission calls a 60-second time-out and no other call one', async () => {
    const requests = fakeBackEnd(answerFor);
    for (const [, call] of catalogue) await call();
    const timed = requests
      .filter((r) => r.options.timeout !== undefined)
      .map((r) => [r.path.split('?')[0], r.options.timeout]);
    expect(timed).toEqual([
      ['users/u1/validate', 60_000],
      ['users/u1/submit', 60_000],
    ]);
  });

  it('leaves the scope out of the bot calls and tells the back end the submission is not final in debug mode', async () => {
    updateConfig({ debug: true });
    const requests = fakeBackEnd(answerFor);
    await Api.fetchBots();
    await Api.fetchBotStatus('b1');
    await Api.previewDeclaration('b1');
    expect(requests.map((r) => r.path)).toEqual([
      'bots?debug=true',
      'bots/b1?debug=true',
      'users/u1/validate?authenticated=true&bot_id=b1&final=false&debug=true',
    ]);
  });

  it('asks the URL provider for the task paths of help and checks', async () => {
    setApiProvider((path) => (path === 'help' || path === 'check' ? `v2/years/y1/tasks/t1/${path}` : path));
    const requests = fakeBackEnd(() => json(200, { help: { title: 'x' } }));
    expect(await Api.fetchMessageInfo('m1')).toEqual({ title: 'x' });
    await Api.asyncValidate('text', 'a');
    expect(requests.map((r) => r.path)).toEqual([
      'v2/years/y1/tasks/t1/help/m1?debug=false',
      'v2/years/y1/tasks/t1/check?debug=false',
    ]);
    setApiProvider((path) => path);
  });

  it('fetches the PDF from the address the back end gave, without sending the token to another host', async () => {
    const requests = fakeBackEnd(() => json(200, { data: 'JVBERi0=', filename: 'a.pdf' }));
    expect(await Api.fetchSubmissionPdf('b1', 's1', 'https://files.example.test/x.pdf?sig=abc')).toEqual({
      data: 'JVBERi0=',
      filename: 'a.pdf',
    });
    expect(requests[0].url).toBe('https://files.example.test/x.pdf?sig=abc&bot_id=b1&log_id=s1&debug=false');
    expect('Authorization' in requests[0].headers).toBe(false);
  });

  it('sends an IBAN payout with its holder', async () => {
    const requests = fakeBackEnd();
    await Api.payoutInvites({ iban: 'DE02120300000000202051', accountHolder: 'Anna' });
    expect(JSON.parse(String(requests[0].body))).toEqual({ iban: 'DE02120300000000202051', accountHolder: 'Anna' });
  });
});

describe('message paging', () => {
  beforeEach(() => installClient({ tokens }));

  it.each([
    ['before a message, default limit', { botId: 'b1', before: 'm5' }, 'bot_id=b1&limit_before=20&message_id=m5'],
    [
      'after a message with a limit',
      { botId: 'b1', after: 'm5', limitAfter: 5 },
      'bot_id=b1&limit_after=5&message_id=m5',
    ],
    [
      'around a message, no limits',
      { botId: 'b1', around: 'm5' },
      'bot_id=b1&limit_after=10&limit_before=10&message_id=m5',
    ],
    ['the whole history', { botId: 'b1', all: true }, 'bot_id=b1&count=99999'],
    [
      'the latest page with the edit flag',
      { botId: 'b1', include: 'sections', autoPilot: true },
      'bot_id=b1&count=20&include=sections&include_edit_flag=true',
    ],
  ])('%s', async (_case, options, query) => {
    const requests = fakeBackEnd(() => json(200, {}));
    await Api.fetchMessages(options);
    expect(requests[0].path).toBe(`messages?${query}&user_id=u1&debug=false`);
  });
});

describe('answer repairs', () => {
  beforeEach(() => installClient({ tokens }));

  it.each([
    [
      'a user without discounts and pre-filled data',
      () => Api.fetchUser(),
      { user: { id: 'u1', state: 'active' } },
      { id: 'u1', state: 'active', discounts: [], vast: { requests: [] } },
    ],
    [
      'a user with pre-filled data but no requests',
      () => Api.updateEmailPending('x@example.test'),
      { user: { id: 'u1', vast: { status: 'x' }, discounts: [{ id: 'd' }] } },
      { id: 'u1', vast: { status: 'x', requests: [] }, discounts: [{ id: 'd' }] },
    ],
    [
      'messages without lists',
      () => Api.fetchMessages({}),
      { sections: [{ id: 's1' }], hasMoreBefore: true },
      { messages: [], sections: [{ id: 's1', messageIds: [] }], hasMoreBefore: true },
    ],
    [
      'a payment answer without reasons and discounts',
      () => Api.paymentRequired('b1'),
      { offers: [] },
      { offers: [], reasons: [], discounts: [] },
    ],
    [
      'invites without lists',
      () => Api.fetchInvites(),
      { code: 'X' },
      { code: 'X', invites: [], previous: { invites: [] } },
    ],
    [
      'pre-filled status without data and suggestions',
      () => Api.fetchVastStatus('self'),
      { state: 'start' },
      { state: 'start', data: {}, suggestions: {} },
    ],
    ['prefill documents without documents', () => Api.fetchPrefillDocuments(2024), {}, []],
    ['pre-filled documents without documents', () => Api.fetchVastDocuments(2024), {}, []],
  ])('%s', async (_case, call, answer, expected) => {
    fakeBackEnd(() => json(200, answer));
    expect(await call()).toEqual(expected);
  });

  it('marks the production bot on a back end whose address names "plivex"', async () => {
    const special = 'a5817b9d-5061-4cfc-809e-340ed966c4bd';
    const answer = {
      bots: [
        { id: special, scope: 'test' },
        { id: 'other', scope: 'test' },
      ],
      activeBotId: 'other',
    };
    fakeBackEnd(() => json(200, answer));
    expect((await Api.fetchBots()).bots.map((b) => b.scope)).toEqual(['test', 'test']);
    updateConfig({ apiUrl: 'https://api.plivex.example.test/v1' });
    expect(await Api.fetchBots()).toEqual({
      bots: [
        { id: special, scope: 'production' },
        { id: 'other', scope: 'test' },
      ],
      activeBotId: 'other',
    });
  });

  it('fails a payment the back end did not confirm', async () => {
    fakeBackEnd(() => json(200, { success: false }));
    await expect(Api.handlePayment('o1', 'GoCardless')).rejects.toThrow('The payment was not accepted');
  });
});

describe('suggestions', () => {
  beforeEach(() => installClient({ tokens }));

  it.each([
    [
      'matches first, shorter first; others keep their order',
      'ber',
      ['Hamburg', 'Berlin', 'Bern'],
      ['Bern', 'Berlin', 'Hamburg'],
    ],
    ['case is ignored', 'BER', ['Oberhausen', 'Bern', 'Aachen', 'Köln'], ['Bern', 'Oberhausen', 'Aachen', 'Köln']],
    [
      'equal lengths keep their order',
      'a',
      ['Kassel', 'Aachen', 'Bremen', 'Dachau'],
      ['Kassel', 'Aachen', 'Dachau', 'Bremen'],
    ],
  ])('sorts: %s', async (_case, query, texts, expected) => {
    fakeBackEnd(() =>
      json(200, { options: texts.map((t, i) => ({ id: String(i), valueText: t, title: t, subTitle: '' })) }),
    );
    expect((await Api.fetchAutoComplete('city', query)).map((o) => o.valueText)).toEqual(expected);
  });

  it('asks the places provider for addresses and caches per query text and place id, never geocoding', async () => {
    const requests = fakeBackEnd((request) => {
      if (request.path.startsWith('maps/place/predictions/details'))
        return json(200, { address: { street: 'Hauptstr.' } });
      if (request.path.startsWith('maps/place/predictions'))
        return json(200, {
          predictions: [{ id: 'p1', mainText: 'Hauptstr. 1', secondaryText: 'Berlin', address: { city: 'Berlin' } }],
        });
      return json(200, { address: { street: 'Typed' } });
    });
    const provider = createPlacesProvider();
    setPlacesProvider(provider);

    const first = await Api.fetchAutoComplete('address', 'Haupt');
    expect(first).toEqual([
      {
        id: 'p1',
        valueText: 'Hauptstr. 1',
        title: 'Hauptstr. 1',
        subTitle: 'Berlin',
        address: { city: 'Berlin' },
        final: true,
      },
    ]);
    await Api.fetchAutoComplete('address', 'Haupt');
    await Api.fetchAutoComplete('address', 'Hauptst');
    await provider.placeDetails('p1');
    await provider.placeDetails('p1');
    await provider.geocode({ street: 'Hauptstr.', number: '1', zip: '10115' });
    await provider.geocode({ street: 'Hauptstr.', number: '1', zip: '10115' });
    expect(requests.map((r) => r.path.split('&debug')[0])).toEqual([
      'maps/place/predictions?input=Haupt',
      'maps/place/predictions?input=Hauptst',
      'maps/place/predictions/details?id=p1',
      'maps/place/geocode?debug=false',
      'maps/place/geocode?debug=false',
    ]);
  });

  it('asks again after a failed place search', async () => {
    let calls = 0;
    fakeBackEnd(() => (++calls === 1 ? json(500, {}) : json(200, { predictions: [] })));
    setPlacesProvider(createPlacesProvider());
    await expect(Api.fetchAutoComplete('address', 'X')).rejects.toBe(500);
    expect(await Api.fetchAutoComplete('address', 'X')).toEqual([]);
  });
});

describe('documents and map pictures', () => {
  beforeEach(() => installClient({ tokens }));

  it('uploads a payslip as a multipart form with its fields in order', async () => {
    const requests = fakeBackEnd(() => json(200, { result: { gross: 1 } }));
    const file = new Blob(['%PDF'], { type: 'application/pdf' });
    expect(await Api.uploadPayslip(file, 2024)).toEqual({ result: { gross: 1 } });
    const form = requests[0].body as FormData;
    expect([...form.keys()]).toEqual([
      'file',
      'Content-Type',
      'taxYear',
      'skipBlurryCheck',
      'skipDocumentCheck',
      'skipImagePreprocessing',
      'skipPlausabilityCheck',
      'useMetadata',
    ]);
    expect(form.get('Content-Type')).toBe('application/pdf');
    expect(form.get('taxYear')).toBe('2024');
    expect(form.get('useMetadata')).toBe('false');
    expect(await (form.get('file') as Blob).text()).toBe('%PDF');
    expect(requests[0].headers).toMatchObject({ Authorization: 'Bearer a1', Accept: 'application/json' });
    expect(Object.keys(requests[0].headers).map((n) => n.toLowerCase())).not.toContain('content-type');
  });

  it('builds the map picture address and fetches it raw with only the bearer header', async () => {
    const url = Api.getMapImageUrl({ lat: 52.52, lng: 13.405, theme: 'dark' });
    expect(url).toBe(`${API_URL}/maps/picture?lat=52.52&lng=13.405&theme=dark`);
    const picture = new Response(new Uint8Array([137, 80, 78, 71]), { headers: { 'Content-Type': 'image/png' } });
    const requests = fakeBackEnd(() => picture);
    expect(await Api.placeImage(url)).toBe(picture);
    expect(requests[0]).toMatchObject({ url, method: 'GET', headers: { Authorization: 'Bearer a1' } });
  });

  it('sends no token when the map picture lives on another host', async () => {
    const requests = fakeBackEnd(() => new Response(''));
    await Api.placeImage('https://maps.example.test/pic.png');
    expect(requests[0].headers).toEqual({});
  });
});
