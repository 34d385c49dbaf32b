// Server checks of answers against the real back end on loopback.
import { setConfig, setDevice, setUser } from '@quorvanta/util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { Api } from '../api';
import { device } from '../testing/fakeBackEnd';
import { DEMO_EMAIL, DEMO_PASSWORD, startBackEnd, type RunningBackEnd } from '../testing/realBackEnd';
import { login } from '../tokens';
import { getRequestForType } from './facade';
import { getPipeline } from './getPipeline';
import type { BotTexts } from './pipeline/texts';
import { installTexts } from './testTexts';

const VALID_TAX_ID = '86095742719';
const WRONG_CHECK_DIGIT = '86095742718';

let backEnd: RunningBackEnd;
let t: BotTexts;

function useApi(apiUrl: string, debug = false) {
  setConfig({ apiUrl, oauthClientId: 'vxwfpvqxs-gsrszsk-dumkoj', debug, paymentProviders: [] });
}

beforeAll(async () => {
  backEnd = await startBackEnd();
  useApi(backEnd.apiUrl);
  await setDevice(device);
  t = installTexts('de');
  await login(DEMO_EMAIL, DEMO_PASSWORD);
});

afterAll(async () => {
  setUser(null);
  await backEnd?.stop();
});

const taxId = getPipeline(getRequestForType('taxIdentificationNumber'));

describe('server checks against the back end', () => {
  it('accepts a value the back end accepts, after an immediately valid result', async () => {
    const result = taxId('86 095 742 719');
    expect(result).toMatchObject({ valid: true, errors: [], submitValue: VALID_TAX_ID });
    expect(await result.validateAsync!()).toEqual({ valid: true, errors: [] });
  });

  it("shows the back end's own message for a tax id with a wrong check digit", async () => {
    const answer = (await Api.asyncValidate('idnr', WRONG_CHECK_DIGIT)) as { userMessage: string };
    expect(answer.userMessage).not.toBe('');
    const result = taxId(WRONG_CHECK_DIGIT);
    expect(result.valid).toBe(true);
    expect(await result.validateAsync!()).toEqual({ valid: false, errors: [answer.userMessage] });
  });

  it('shows the internal message in debug mode', async () => {
    const answer = (await Api.asyncValidate('idnr', WRONG_CHECK_DIGIT)) as { internalMessage: string };
    useApi(backEnd.apiUrl, true);
    try {
      const result = getPipeline(getRequestForType('taxIdentificationNumber'))(WRONG_CHECK_DIGIT);
      expect(await result.validateAsync!()).toEqual({ valid: false, errors: [answer.internalMessage] });
    } finally {
      useApi(backEnd.apiUrl);
    }
  });

  it('checks a picked address on the back end', async () => {
    const address = getPipeline({ type: 'address', checkType: 'address' });
    const berlin = { street: 'Hauptstraße', number: '5', zip: '10115', city: 'Berlin', country: 'de' };
    expect(await address(berlin).validateAsync!()).toEqual({ valid: true, errors: [] });
    const badZip = address({ ...berlin, zip: '1011' });
    const checked = await badZip.validateAsync!();
    expect(checked.valid).toBe(false);
    expect(checked.errors).toHaveLength(1);
    expect(checked.errors[0]).not.toBe(t.inputCouldNotBeValidated());
  });

  it('blocks the answer with "could not be validated" when the check is refused as unknown', async () => {
    const result = getPipeline({ type: 'text', checkType: 'no-such-check' })('text');
    expect(await result.validateAsync!()).toEqual({ valid: false, errors: [t.inputCouldNotBeValidated()] });
  });

  it('blocks the answer with "could not be validated" when the back end is unreachable', async () => {
    const stopped = await startBackEnd();
    const unreachableUrl = stopped.apiUrl;
    await stopped.stop();
    useApi(unreachableUrl);
    try {
      const result = taxId(VALID_TAX_ID);
      expect(result.valid).toBe(true);
      expect(await result.validateAsync!()).toEqual({ valid: false, errors: [t.inputCouldNotBeValidated()] });
    } finally {
      useApi(backEnd.apiUrl);
    }
  });
});
