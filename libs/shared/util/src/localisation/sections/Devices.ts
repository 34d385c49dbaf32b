import { defineSection } from '../section';

export const Devices = defineSection({
  de: {
    headline: 'Geräte',
    currentDevice: 'Dieses Gerät',
    otherDevices: 'Andere Geräte',
    noOtherDevices: 'Du bist auf keinem anderen Gerät angemeldet.',
    unknown: 'Unbekannt',
    signOut: 'Abmelden',
    signOutDevice: '{device:string} abmelden',
    deleteDeviceDescription: 'Möchtest du {device:string} abmelden? Dort musst du dich danach neu anmelden.',
    deleteDeviceSubmitText: 'Abmelden',
    deleteDeviceCancelText: 'Abbrechen',
    deleteFailed: 'Das Gerät konnte nicht abgemeldet werden. Bitte versuche es erneut.',
    loadFailed: 'Die Geräte konnten nicht geladen werden.',
  },
  en: {
    headline: 'Devices',
    currentDevice: 'This device',
    otherDevices: 'Other devices',
    noOtherDevices: 'You are not signed in on any other device.',
    unknown: 'Unknown',
    signOut: 'Sign out',
    signOutDevice: 'Sign out {device}',
    deleteDeviceDescription: 'Do you want to sign out {device}? You will have to sign in there again.',
    deleteDeviceSubmitText: 'Sign out',
    deleteDeviceCancelText: 'Cancel',
    deleteFailed: 'The device could not be signed out. Please try again.',
    loadFailed: 'The devices could not be loaded.',
  },
});
