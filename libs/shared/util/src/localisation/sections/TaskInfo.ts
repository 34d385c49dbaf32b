import { defineSection } from '../section';

// The task introduction dialog.
export const TaskInfo = defineSection({
  de: { explanation1: 'Erledigen &', explanation2: 'Sticker erhalten', startTask: 'Mit {0:string} starten' },
  en: { explanation1: 'Complete &', explanation2: 'earn a sticker', startTask: 'Start with {0:string}' },
});
