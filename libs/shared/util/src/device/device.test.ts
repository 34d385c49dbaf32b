import { describe, expect, it } from 'vitest';
import { buildDevice, deviceKind, userAgentHeader } from './device';
import { createMemoryArea, createWebStorage } from '../storage/webStorage';

const WINDOWS_EDGE =
  'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36 Edg/120.0.0.0';
const ANDROID_PHONE =
  'Mozilla/5.0 (Linux; Android 13; SM-S908B) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/112.0.0.0 Mobile Safari/537.36';

function memoryStorage() {
  const area = createMemoryArea();
  return createWebStorage(() => area);
}

describe('device kind', () => {
  it.each([
    ['iPad', 'Mozilla/5.0 (iPad; CPU OS 16_0 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148', 'tablet'],
    [
      'Android without "mobi"',
      'Mozilla/5.0 (Linux; Android 13; SM-X700) AppleWebKit/537.36 Chrome/112.0 Safari/537.36',
      'tablet',
    ],
    ['"Tablet" in any case', 'Mozilla/5.0 (Android 4.4; TABLET; rv:41.0) Gecko/41.0 Firefox/41.0', 'tablet'],
    [
      'Kindle Silk',
      'Mozilla/5.0 (Linux; U; en-us; KFAPWI Build/JDQ39) AppleWebKit/535.19 Silk/3.13 Safari/535.19',
      'tablet',
    ],
    ['PlayBook', 'Mozilla/5.0 (PlayBook; U; RIM Tablet OS 2.1.0; en-US) AppleWebKit/536.2+', 'tablet'],
    ['Android phone', ANDROID_PHONE, 'phone'],
    ['iPhone', 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148', 'phone'],
    [
      'Opera Mini',
      'Opera/9.80 (J2ME/MIDP; Opera Mini/9.80 (S60; SymbOS; Opera Mobi/23.348; U; en) Presto/2.5.25',
      'phone',
    ],
    ['BlackBerry', 'Mozilla/5.0 (BlackBerry; U; BlackBerry 9900; en) AppleWebKit/534.11+ Version/7.1.0.346', 'phone'],
    ['"mobile" in lower case only', 'Mozilla/5.0 (X11; Linux x86_64) somemobilebrowser/1.0', 'desktop'],
    ['Windows desktop', WINDOWS_EDGE, 'desktop'],
  ])('%s is a %s', (_case, userAgent, expected) => {
    expect(deviceKind(userAgent)).toBe(expected);
  });
});

describe('device record', () => {
  it('describes a desktop build on Windows and writes the User-Agent text with brand null', async () => {
    const device = await buildDevice({
      buildTarget: 'desktop',
      appVersion: '3.2.2',
      userAgent: WINDOWS_EDGE,
      storage: memoryStorage(),
    });
    expect(device).toMatchObject({
      appName: 'com.quorvanta.mac',
      appVersion: '3.2.2',
      brand: null,
      model: 'Unknown',
      os: 'Windows',
      osVersion: '10',
      platform: 'desktop',
      version: '120.0.0.0',
      type: 'desktop',
    });
    expect(userAgentHeader(device)).toBe('com.quorvanta.mac/3.2.2 (Windows; 10; null; Unknown) desktop/120.0.0.0');
  });

  it('describes a web build on a phone with brand and model, and a missing version as 0.0.0', async () => {
    const device = await buildDevice({ buildTarget: 'web', userAgent: ANDROID_PHONE, storage: memoryStorage() });
    expect(device).toMatchObject({
      appName: 'com.quorvanta',
      appVersion: '0.0.0',
      brand: 'Samsung',
      model: 'SM-S908B',
      platform: 'web',
      type: 'phone',
    });
    expect(userAgentHeader(device)).toBe('com.quorvanta/0.0.0 (Android; 13; Samsung; SM-S908B) web/112.0.0.0');
  });

  it('fills unknown fields for an unreadable user agent', async () => {
    const device = await buildDevice({ buildTarget: 'web', userAgent: '', storage: memoryStorage() });
    expect(device).toMatchObject({
      brand: null,
      model: 'Unknown',
      name: 'Unknown',
      os: 'Unknown',
      osVersion: 'Unknown',
      version: 'Unknown',
    });
  });

  it('creates the device id once and keeps it on every later start', async () => {
    const storage = memoryStorage();
    const first = await buildDevice({ buildTarget: 'web', userAgent: WINDOWS_EDGE, storage });
    const second = await buildDevice({ buildTarget: 'web', userAgent: WINDOWS_EDGE, storage });
    expect(first.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(second.id).toBe(first.id);
    expect(await storage.getItem('deviceId')).toBe(first.id);
  });
});
