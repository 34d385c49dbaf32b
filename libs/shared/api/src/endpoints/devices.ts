// Devices, push tokens and the client information the back end hands out per device.
import { deviceReady } from '@quorvanta/util';
import { fetchIt } from '../fetchIt';
import { segment } from '../qs';
import type { DeviceEntry, UpdateConfig } from '../records';
import { withJson } from './request';

export const deviceEndpoints = {
  fetchDevices: async (): Promise<DeviceEntry[]> =>
    (await fetchIt<{ devices: DeviceEntry[] }>('users/%USER_ID%/devices')).devices,

  deleteDevice: (deviceId: string) =>
    fetchIt<void>(`users/%USER_ID%/devices/${segment(deviceId)}`, { method: 'DELETE' }),

  updateFCMToken: (userId: string, token: string, apnsToken?: string) =>
    fetchIt<void>(
      `users/${segment(userId)}/devices/%DEVICE_ID%/pushtoken/${segment(token)}`,
      withJson('PUT', { apnsToken }),
    ),

  deleteFCMToken: () => fetchIt<void>('users/%USER_ID%/devices/%DEVICE_ID%/pushtoken', { method: 'DELETE' }),

  acknowledgePushMessage: (id: string) => fetchIt<void>(`push/${segment(id)}/acknowledgement`, { method: 'PUT' }),

  sendTestFCMMessage: (payload: unknown) =>
    fetchIt<void>('debug/users/%USER_ID%/push', withJson('POST', { raw: payload })),

  fetchForcedUpdates: async () => fetchIt<UpdateConfig>('client/info/update', withJson('POST', await deviceReady())),

  /** The remote configuration for this device. */
  fetchConfig: async () =>
    fetchIt<Record<string, unknown>>('client/info/config', withJson('POST', await deviceReady())),
};
