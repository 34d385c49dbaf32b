// A legacy year's route names the year ("/steuerjahr/2023"); a bot without a year, and every bot in
// debug mode, is named by its id.

export interface LegacyBotRef {
  id: string;
  year?: number | string | null;
}

export function chatRouteParameter(bot: LegacyBotRef, debug: boolean): string {
  return debug || bot.year === undefined || bot.year === null || bot.year === '' ? bot.id : String(bot.year);
}
