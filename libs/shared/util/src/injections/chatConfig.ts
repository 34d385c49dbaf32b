// Switches of the chat engine that differ between the application's builds.

export interface ChatConfig {
  inlineEditLabel: boolean;
  useCustomTransition: boolean;
  startSectionProgressWithFirstAnswer: boolean;
  /** Called when the back end reports that the chat moved on elsewhere. */
  onOutOfSync?: () => void;
}

let chatConfig: ChatConfig = {
  inlineEditLabel: true,
  useCustomTransition: true,
  startSectionProgressWithFirstAnswer: false,
};

/** Merges the given switches over the current ones. */
export function setChatConfig(changes: Partial<ChatConfig>): void {
  chatConfig = { ...chatConfig, ...changes };
}

export function getChatConfig(): ChatConfig {
  return chatConfig;
}
