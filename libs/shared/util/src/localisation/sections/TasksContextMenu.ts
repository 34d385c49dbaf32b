import { defineSection } from '../section';

// The year menu of the task overview.
export const TasksContextMenu = defineSection({
  de: {
    menu: 'Menü des Steuerjahrs',
    calculation: 'Berechnung',
    restartYear: 'Jahr neu starten',
    restartYearDescription:
      'Achtung, diese Aktion löscht deinen kompletten Chat-Verlauf. Dadurch kannst du mit deiner Steuererklärung von vorne beginnen.\n\nDieser Schritt kann nicht rückgängig gemacht werden.\n\nMöchtest du das Jahr {0} neu starten und deine bisherigen Eingaben löschen?',
    cancelRestart: 'Nein, doch nicht',
  },
  en: {
    menu: 'Menu of the tax year',
    calculation: 'Calculation',
    restartYear: 'Restart year',
    restartYearDescription:
      'Careful, this deletes your whole chat history, so you can start your tax return from the beginning.\n\nThis step cannot be undone.\n\nDo you want to restart the year {0} and delete what you entered so far?',
    cancelRestart: 'No, better not',
  },
});
