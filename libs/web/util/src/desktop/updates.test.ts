import { describe, expect, it, vi } from 'vitest';
import { runDesktopUpdate, type DesktopUpdateServices, type UpdateAlert } from './updates';

function services(overrides: Partial<DesktopUpdateServices> = {}) {
  const alerts: UpdateAlert[] = [];
  const s: DesktopUpdateServices = {
    currentVersion: '3.2.2',
    checkUpdate: vi.fn(async () => ({ shouldUpdate: true, manifest: { version: '3.3.0' } })),
    installUpdate: vi.fn(async () => undefined),
    relaunch: vi.fn(async () => undefined),
    isForcedUpdate: vi.fn(async () => false),
    alert: vi.fn(async (a: UpdateAlert) => {
      alerts.push(a);
      return true;
    }),
    errorToast: vi.fn(),
    logError: vi.fn(),
    t: (key, values) => (values ? `${key} ${JSON.stringify(values)}` : key),
    ...overrides,
  };
  return { s, alerts };
}

describe('desktop update sequence', () => {
  it('shows nothing and asks nothing of the back end when there is no update', async () => {
    const { s } = services({ checkUpdate: vi.fn(async () => ({ shouldUpdate: false, manifest: {} })) });
    await runDesktopUpdate(s);
    expect(s.isForcedUpdate).not.toHaveBeenCalled();
    expect(s.alert).not.toHaveBeenCalled();
  });

  it('offers the update with both versions, installs it and relaunches on confirmation', async () => {
    const { s, alerts } = services();
    await runDesktopUpdate(s);
    expect(alerts[0]).toEqual({
      title: 'DesktopAppUpdate.updateAlertTitle',
      description: 'DesktopAppUpdate.updateAlertDescription {"newVersion":"3.3.0","currentVersion":"3.2.2"}',
      confirm: 'DesktopAppUpdate.updateAlertConfirmButton',
      cancel: 'DesktopAppUpdate.updateAlertCancelButton',
    });
    expect(alerts[1]?.title).toBe('DesktopAppUpdate.restartAlertTitle');
    expect(s.installUpdate).toHaveBeenCalledOnce();
    expect(s.relaunch).toHaveBeenCalledOnce();
  });

  it('offers no way to decline a forced update', async () => {
    const { s, alerts } = services({ isForcedUpdate: vi.fn(async () => true) });
    await runDesktopUpdate(s);
    expect(alerts.map((a) => a.cancel)).toEqual([undefined, undefined]);
  });

  it('leaves the running version in place when the user declines', async () => {
    const { s } = services({ alert: vi.fn(async () => false) });
    await runDesktopUpdate(s);
    expect(s.installUpdate).not.toHaveBeenCalled();
  });

  it.each([
    ['the check', { checkUpdate: vi.fn(async () => Promise.reject(new Error('offline'))) }],
    ['the forced-update request', { isForcedUpdate: vi.fn(async () => Promise.reject(new Error('503'))) }],
  ])('reports a failure of %s as the update error', async (_name, overrides) => {
    const { s } = services(overrides);
    await runDesktopUpdate(s);
    expect(s.errorToast).toHaveBeenCalledWith('DesktopAppUpdate.updateError');
    expect(s.logError).toHaveBeenCalledWith('Desktop app update failed', expect.any(Error));
    expect(s.alert).not.toHaveBeenCalled();
  });

  it('does not report a failed installation and offers no restart', async () => {
    const { s } = services({ installUpdate: vi.fn(async () => Promise.reject(new Error('bad signature'))) });
    await runDesktopUpdate(s);
    expect(s.alert).toHaveBeenCalledOnce();
    expect(s.errorToast).not.toHaveBeenCalled();
    expect(s.relaunch).not.toHaveBeenCalled();
  });
});
