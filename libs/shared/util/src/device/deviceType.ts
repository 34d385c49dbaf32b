// The installation's device record, sent to the back end and folded into the User-Agent header.

export type DeviceKind = 'tablet' | 'phone' | 'desktop';

export interface DeviceType {
  appName: string;
  appVersion: string;
  brand: string | null;
  id: string;
  model: string;
  name: string;
  os: string;
  osVersion: string;
  platform: 'desktop' | 'web';
  version: string;
  type: DeviceKind;
}
