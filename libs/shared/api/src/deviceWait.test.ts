// Its own file: the device record must still be unset when the test starts.
import { expect, it } from 'vitest';
import { setConfig, setDevice, setLanguageProvider } from '@quorvanta/util';
import { fetchIt } from './fetchIt';
import { API_URL, device, fakeBackEnd } from './testing/fakeBackEnd';

it('holds calls back until the device record is set, then sends them with it', async () => {
  setConfig({ apiUrl: API_URL, oauthClientId: 'client', debug: false, paymentProviders: [] });
  setLanguageProvider({ getTranslations: () => ({}) as never, getLanguage: () => 'de' });
  const requests = fakeBackEnd();

  const call = fetchIt('push/%DEVICE_ID%');
  await new Promise((resolve) => setTimeout(resolve, 20));
  expect(requests).toHaveLength(0);

  await setDevice(Promise.resolve({ ...device, id: 'late-device' }));
  await call;
  expect(requests.map((r) => r.path)).toEqual(['push/late-device?debug=false']);
});
