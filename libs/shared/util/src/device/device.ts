// Builds the device record from the web view's user-agent string and the stored installation id.
import { UAParser } from 'ua-parser-js';
import type { StorageType } from '../storage/storageType';
import { StorageKeys } from '../storage/keys';
import type { DeviceKind, DeviceType } from './deviceType';

const TABLET = /tablet|ipad|playbook|silk|android(?!.*mobi)/i;
const PHONE =
  /Mobile|Android|iPhone|iPod|IEMobile|BlackBerry|Kindle|Silk-Accelerated|hpwOS|webOS|Opera Mobi|Opera Mini/;

export function deviceKind(userAgent: string): DeviceKind {
  if (TABLET.test(userAgent)) return 'tablet';
  if (PHONE.test(userAgent)) return 'phone';
  return 'desktop';
}

export interface DeviceSource {
  buildTarget: 'desktop' | 'web';
  /** The build's version; "0.0.0" when the build has none. */
  appVersion?: string;
  userAgent: string;
  storage: StorageType;
}

/** The stored installation id, created on first use. */
export async function ensureDeviceId(storage: StorageType): Promise<string> {
  const stored = await storage.getItem(StorageKeys.deviceId);
  if (stored) return stored;
  const id = crypto.randomUUID();
  await storage.setItem(StorageKeys.deviceId, id);
  return id;
}

const UNKNOWN = 'Unknown';

function describe(parsed: ReturnType<typeof UAParser>): string {
  const browser = [parsed.browser.name, parsed.browser.version].filter(Boolean).join(' ');
  const system = [parsed.os.name, parsed.os.version].filter(Boolean).join(' ');
  return [browser, system].filter(Boolean).join(' on ') || UNKNOWN;
}

export async function buildDevice({ buildTarget, appVersion, userAgent, storage }: DeviceSource): Promise<DeviceType> {
  const parsed = UAParser(userAgent);
  const desktop = buildTarget === 'desktop';
  return {
    appName: desktop ? 'com.quorvanta.mac' : 'com.quorvanta',
    appVersion: appVersion || '0.0.0',
    brand: parsed.device.vendor ?? null,
    id: await ensureDeviceId(storage),
    model: parsed.device.model ?? UNKNOWN,
    name: describe(parsed),
    os: parsed.os.name ?? UNKNOWN,
    osVersion: parsed.os.version ?? UNKNOWN,
    platform: desktop ? 'desktop' : 'web',
    version: parsed.engine.version ?? UNKNOWN,
    type: deviceKind(userAgent),
  };
}

/** The User-Agent header the back end reads: app/version (os; osVersion; brand; model) platform/engine. */
export function userAgentHeader(device: DeviceType): string {
  return `${device.appName}/${device.appVersion} (${device.os}; ${device.osVersion}; ${device.brand}; ${device.model}) ${device.platform}/${device.version}`;
}
