import { defineSection } from '../section';

export const DesktopAppUpdate = defineSection({
  de: {
    updateAlertTitle: 'Eine neue Quorvanta Version ist verfügbar',
    updateAlertDescription:
      'Quorvanta Version {newVersion} ist jetzt verfügbar. Du hast {currentVersion}. Willst du sie jetzt installieren?',
    updateAlertConfirmButton: 'Installieren',
    updateAlertCancelButton: 'Später',
    restartAlertTitle: 'Bereit zum Neustart',
    restartAlertDescription: 'Die Installation war erfolgreich, möchtest du die App jetzt neu starten?',
    restartAlertConfirmButton: 'Neu starten',
    restartAlertCancelButton: 'Später',
    updateError: 'Die App konnte nicht aktualisiert werden. Versuche es später erneut.',
  },
  en: {
    updateAlertTitle: 'A new version of Quorvanta is available',
    updateAlertDescription:
      'Quorvanta version {newVersion} is now available. You have {currentVersion}. Would you like to install it now?',
    updateAlertConfirmButton: 'Install',
    updateAlertCancelButton: 'Later',
    restartAlertTitle: 'Ready to Restart',
    restartAlertDescription: 'The installation was successful, do you want to restart the application now?',
    restartAlertConfirmButton: 'Restart',
    restartAlertCancelButton: 'Later',
    updateError: "Couldn't update the application. Please try again later.",
  },
});
