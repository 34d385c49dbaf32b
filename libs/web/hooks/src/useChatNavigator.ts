// Opens a legacy year's chat or dashboard. The route names the year ("/steuerjahr/2023"); a bot without
// a year, and every bot in debug mode, is named by its id.
import { useMemo } from 'react';
import { useDebug } from '@quorvanta/feature/ui';
import { useRouter } from './navigation';

export interface LegacyBotRef {
  id: string;
  year?: number | string | null;
}

export function chatRouteParameter(bot: LegacyBotRef, debug: boolean): string {
  return debug || bot.year === undefined || bot.year === null || bot.year === '' ? bot.id : String(bot.year);
}

export function useChatNavigator() {
  const router = useRouter();
  const debug = useDebug();
  return useMemo(
    () => ({
      openChat: (bot: LegacyBotRef) =>
        router.push({ pattern: '/steuerjahr/[id]', params: { id: chatRouteParameter(bot, debug) } }),
      openDashboard: (bot: LegacyBotRef) =>
        router.push({ pattern: '/steuerjahr/[id]/dashboard', params: { id: chatRouteParameter(bot, debug) } }),
    }),
    [router, debug],
  );
}
