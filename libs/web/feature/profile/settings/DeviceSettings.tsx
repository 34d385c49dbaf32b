// The devices with a session of this account; any other one can be signed out.
import { useEffect, useState } from 'react';
import type { DeviceEntry } from '@quorvanta/api';
import { deviceReady, getTranslation, useTranslation } from '@quorvanta/util';
import { deleteDevice, fetchDevices, useDevices } from '@quorvanta/feature/profile';
import { Button, InfoBox, Spinner } from '@quorvanta/design-system';
import { showAlert, toast } from '@quorvanta/web-util';
import { ProfileScreen } from './parts';

const ICONS: Record<string, string> = { phone: '📱', tablet: '📲', desktop: '💻' };

function nameOf(device: DeviceEntry | undefined): string {
  const name = typeof device?.name === 'string' ? device.name.trim() : '';
  return name || getTranslation().Devices.unknown();
}

function DeviceRow({ device, onSignOut }: { device: DeviceEntry | undefined; onSignOut?: () => void }) {
  const t = useTranslation().Devices;
  const name = nameOf(device);
  return (
    <li className="qv-device">
      <span className="qv-device__icon" aria-hidden="true">
        {ICONS[String(device?.type)] ?? '🖥️'}
      </span>
      <span className="qv-device__name">{name}</span>
      {onSignOut ? (
        <Button
          priority="secondary"
          size="small"
          variant="danger"
          aria-label={t.signOutDevice({ device: name })}
          onClick={onSignOut}
        >
          {t.signOut()}
        </Button>
      ) : null}
    </li>
  );
}

export function DeviceSettings() {
  const t = useTranslation().Devices;
  const devices = useDevices();
  const [ownId, setOwnId] = useState<string>();
  // A session without a device record lists none, so an empty list does not mean "still loading".
  const [loading, setLoading] = useState<'running' | 'done' | 'failed'>('running');
  useEffect(() => {
    void deviceReady().then((device) => setOwnId(device.id));
    fetchDevices()
      .then(() => setLoading('done'))
      .catch(() => setLoading('failed'));
  }, []);

  function confirmSignOut(device: DeviceEntry) {
    const texts = getTranslation().Devices;
    showAlert({
      headline: texts.signOutDevice({ device: nameOf(device) }),
      description: texts.deleteDeviceDescription({ device: nameOf(device) }),
      submitText: texts.deleteDeviceSubmitText(),
      cancelText: texts.deleteDeviceCancelText(),
      danger: true,
      onSubmit: () => {
        deleteDevice(device.id).catch(() => toast.error(getTranslation().Devices.deleteFailed()));
      },
    });
  }

  const own = devices.find((device) => device.id === ownId);
  const others = devices.filter((device) => device.id !== ownId);
  return (
    <ProfileScreen title={t.headline()}>
      {loading === 'running' ? <Spinner /> : null}
      {loading === 'failed' ? <InfoBox variant="danger">{t.loadFailed()}</InfoBox> : null}
      {loading === 'done' ? (
        <>
          <h3>{t.currentDevice()}</h3>
          <ul className="qv-device-list">
            <DeviceRow device={own} />
          </ul>
          <h3>{t.otherDevices()}</h3>
          {others.length ? (
            <ul className="qv-device-list">
              {others.map((device) => (
                <DeviceRow key={device.id} device={device} onSignOut={() => confirmSignOut(device)} />
              ))}
            </ul>
          ) : (
            <p>{t.noOtherDevices()}</p>
          )}
        </>
      ) : null}
    </ProfileScreen>
  );
}
