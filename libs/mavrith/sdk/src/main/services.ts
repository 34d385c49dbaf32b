// The back end as the legacy engine reaches it; tests and the application may hand in another one.
import { Api } from '@quorvanta/api';

export type LegacyChatApi = Pick<
  typeof Api,
  | 'fetchBots'
  | 'fetchBotStatus'
  | 'fetchMessages'
  | 'sendMessage'
  | 'editMessage'
  | 'deleteMessage'
  | 'deleteMessages'
  | 'changeBotStatus'
  | 'unlockBot'
  | 'fetchMessageInfo'
  | 'onMessages'
  | 'emitMessages'
>;

export interface LegacyChatServices {
  api: LegacyChatApi;
}

let services: LegacyChatServices = { api: Api };

export function setLegacyChatServices(value: Partial<LegacyChatServices>): void {
  services = { ...services, ...value };
}

export function getLegacyChatServices(): LegacyChatServices {
  return services;
}
