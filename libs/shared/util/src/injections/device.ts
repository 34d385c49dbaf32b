// The installation's device record: set once at start (possibly as a promise), awaited by requests.
import type { DeviceType } from '../device/deviceType';

let device: DeviceType | undefined;
let announceReady: (device: DeviceType) => void = () => undefined;
let ready = new Promise<DeviceType>((resolve) => {
  announceReady = resolve;
});

export function setDevice(value: DeviceType | Promise<DeviceType>): Promise<DeviceType> {
  return Promise.resolve(value).then((resolved) => {
    if (device) ready = Promise.resolve(resolved);
    device = resolved;
    announceReady(resolved);
    return resolved;
  });
}

export function getDevice(): DeviceType {
  if (!device) throw new Error('Use setDevice to set necessary device object');
  return device;
}

/** Resolves with the device record once one was set. */
export function deviceReady(): Promise<DeviceType> {
  return ready;
}
