import { describe, expect, it } from 'vitest';
import { activeBotOf, isBotFinished, scopeBots, standByBot } from './bots';

describe('bot list', () => {
  it('leaves out the onboarding bot and puts production bots first, each group in received order', () => {
    const bots = [
      { id: 't1', scope: 'test' },
      { id: 'p1', scope: 'production' },
      { id: 'speed-dating', scope: 'production' },
      { id: 't2', scope: '' },
      { id: 'p2', scope: 'production' },
    ];
    expect(scopeBots(bots).map((bot) => bot.id)).toEqual(['p1', 'p2', 't1', 't2']);
  });

  it.each([
    [{ deliveryState: 'finished' }, true],
    [{ deliveryState: 'start', lastDelivered: standByBot('x').botStatus }, true],
    [{ deliveryState: 'faxSending' }, false],
    [{}, false],
  ])('finished: %o → %s', (status, expected) => {
    expect(isBotFinished(status)).toBe(expected);
  });
});

describe('stand-by bot', () => {
  it('stands in for the active year without a bot record, editing and not delivered', () => {
    const bot = activeBotOf({}, 'y1');
    expect(bot).toMatchObject({ id: 'y1', active: false, disabled: false, version: 1, refund: 0, languages: [] });
    expect(bot.botStatus).toMatchObject({
      id: 'y1',
      active: true,
      status: 'editing',
      deliveryState: 'start',
      vastDocumentsStatus: 'none',
    });
    expect(activeBotOf({}).id).toBe('');
  });

  it('is not used when the active year has a bot', () => {
    const own = { ...standByBot('y1'), name: 'Steuer 2023' };
    expect(activeBotOf({ y1: own }, 'y1')).toBe(own);
  });
});
