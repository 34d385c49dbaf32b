import { beforeEach, describe, expect, it, vi } from 'vitest';

// Each test starts from the module defaults, as a freshly loaded page would.
beforeEach(() => vi.resetModules());
const load = () => import('../index');

describe('injection points before the application fills them', () => {
  it.each([
    [
      'getConfig',
      (u: Awaited<ReturnType<typeof load>>) => u.getConfig(),
      'Use setConfig to set necessary config options',
    ],
    [
      'getDevice',
      (u: Awaited<ReturnType<typeof load>>) => u.getDevice(),
      'Use setDevice to set necessary device object',
    ],
    ['getLanguage', (u: Awaited<ReturnType<typeof load>>) => u.getLanguage(), 'Use setLanguageProvider'],
    ['getPlaces', (u: Awaited<ReturnType<typeof load>>) => u.getPlaces(), 'Use setPlacesProvider'],
  ])('%s fails with a hint at its setter', async (_name, read, message) => {
    const util = await load();
    expect(() => read(util)).toThrow(message);
  });

  it('answer with their defaults', async () => {
    const util = await load();
    expect(util.getConfigSafely()).toEqual({});
    expect(util.getApiUrl('users/%USER_ID%')).toBe('users/%USER_ID%');
    expect(util.getYearId()).toBeUndefined();
    expect(await util.getUser().getAccessToken()).toEqual({ accessToken: '', tokenType: '' });
    expect(await util.getPasswordProvider().getPassword('oAuth2')).toBe(false);
    expect(await util.getPasswordProvider().resetPassword('oAuth2')).toBe(true);
    expect(util.getFunctionsProvider().getDeepLink()).toBeUndefined();
    await expect(util.getFunctionsProvider().getAppReadyPromise()).resolves.toBeUndefined();
    expect(util.getChatConfig()).toEqual({
      inlineEditLabel: true,
      useCustomTransition: true,
      startSectionProgressWithFirstAnswer: false,
    });
    expect(await util.getPrerenderProvider().measureHeights([{ id: 'm1' }])).toEqual({});
    await util.getStorage().setItem('k', 'v');
    expect(await util.getStorage().getItem('k')).toBe('v');
  });
});

describe('setting injection points', () => {
  it('merges where the setter merges', async () => {
    const util = await load();
    util.updateConfig({ debug: true });
    util.setConfig({
      apiUrl: 'https://api.example',
      oauthClientId: 'client',
      debug: false,
      paymentProviders: ['GoCardless'],
    });
    util.updateConfig({ debugEditor: 'editor-1' });
    expect(util.getConfig()).toMatchObject({ apiUrl: 'https://api.example', debug: false, debugEditor: 'editor-1' });

    util.setChatConfig({ inlineEditLabel: false });
    util.setChatConfig({ useCustomTransition: false });
    expect(util.getChatConfig()).toMatchObject({
      inlineEditLabel: false,
      useCustomTransition: false,
      startSectionProgressWithFirstAnswer: false,
    });

    const setDeepLink = vi.fn(async () => undefined);
    util.setFunctionsProvider({ setDeepLink });
    util.setFunctionsProvider({ getDeepLink: () => 'quorvanta://jahr/1' });
    await util.getFunctionsProvider().setDeepLink('x');
    expect(setDeepLink).toHaveBeenCalledWith('x');
    expect(util.getFunctionsProvider().getDeepLink()).toBe('quorvanta://jahr/1');
  });

  it('restores the signed-out user with null and merges user changes', async () => {
    const util = await load();
    util.setUser({
      getAccessToken: () => ({ accessToken: 'a', tokenType: 'Bearer' }),
      refreshToken: 'r',
      user: { id: 'u1' },
    });
    util.updateUser({ refreshToken: 'r2' });
    expect(util.getUser()).toMatchObject({ refreshToken: 'r2', user: { id: 'u1' } });
    util.setUser(null);
    expect(util.getUser()).toMatchObject({ refreshToken: '', user: { id: '' } });
  });

  it('lets requests wait for a device record given as a promise', async () => {
    const util = await load();
    const ready = util.deviceReady();
    let resolveDevice: (device: import('../device/deviceType').DeviceType) => void = () => undefined;
    void util.setDevice(new Promise((resolve) => (resolveDevice = resolve)));
    expect(() => util.getDevice()).toThrow('Use setDevice');
    const device = {
      appName: 'com.quorvanta',
      appVersion: '3.2.2',
      brand: null,
      id: 'd1',
      model: 'Unknown',
      name: 'Unknown',
      os: 'Linux',
      osVersion: 'Unknown',
      platform: 'web',
      version: '120',
      type: 'desktop',
    } as const;
    resolveDevice(device);
    await expect(ready).resolves.toEqual(device);
    expect(util.getDevice().id).toBe('d1');
  });
});
