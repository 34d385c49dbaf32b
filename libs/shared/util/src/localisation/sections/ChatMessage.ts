import { defineSection } from '../section';

// The level tags above bot texts.
export const ChatMessage = defineSection({
  de: { info: 'Hinweis', success: 'Tipp', warning: 'Warnung', danger: 'Wichtig' },
  en: { info: 'Hint', success: 'Tip', warning: 'Warning', danger: 'Important' },
});
