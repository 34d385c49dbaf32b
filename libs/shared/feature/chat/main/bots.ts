// Rules over the legacy bot list.
import type { Bot, BotStatus } from '@quorvanta/api';

/** The onboarding bot never appears in lists. */
export const HIDDEN_BOT_ID = 'speed-dating';

/** Without the hidden bot; production bots first, then the others, each in received order. */
export function scopeBots<B extends Pick<Bot, 'id' | 'scope'>>(bots: readonly B[]): B[] {
  const shown = bots.filter((bot) => bot.id !== HIDDEN_BOT_ID);
  return [...shown.filter((bot) => bot.scope === 'production'), ...shown.filter((bot) => bot.scope !== 'production')];
}

export const isBotFinished = (status: Pick<BotStatus, 'lastDelivered' | 'deliveryState'>): boolean =>
  Boolean(status.lastDelivered) || status.deliveryState === 'finished';

/** A year number greater than 0, else undefined. */
export const botYear = (bot: Pick<Bot, 'year'>): number | undefined => (bot.year > 0 ? bot.year : undefined);

/** Stands in for the active year while it has no bot record. */
export function standByBot(activeYearId?: string): Bot {
  const id = activeYearId ?? '';
  return {
    id,
    name: '',
    title: '',
    year: 0,
    scope: '',
    version: 1,
    refund: 0,
    languages: [],
    active: false,
    disabled: false,
    botStatus: {
      id,
      active: true,
      refund: 0,
      status: 'editing',
      deliveryState: 'start',
      vastDocumentsStatus: 'none',
      showRefundDiscrepancy: false,
      showTaxProcessingDurationWarning: false,
      isObjectionPeriodExpired: false,
    },
  };
}

/** The bot of the active year, or the stand-by bot when there is none. */
export function activeBotOf(bots: Readonly<Record<string, Bot>>, activeYearId?: string): Bot {
  return (activeYearId !== undefined && bots[activeYearId]) || standByBot(activeYearId);
}
