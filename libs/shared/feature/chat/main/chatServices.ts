// What the chat engines of both generations need from the screens: what happens when the back end says
// the chat moved on elsewhere, and the heights the list derivation reserves for inputs and labels.

/** Runs the recovery (a reload of the chat) at most once; the engine runs it after the callback anyway. */
export type FinishRecovery = () => Promise<void>;

/** Told that the chat is out of sync; calls `finish` when the user has been told. */
export type OutOfSyncHandler = (finish: FinishRecovery) => unknown;

export interface ChatLayout {
  /** Space kept below the list for the text input bar. */
  textInputHeight: number;
  /** Space kept for the date input bar. */
  dateInputHeight: number;
  editLoaderHeight: number;
  sectionNameHeight: number;
  /** The window's height, which caps the space of inline choice inputs at two thirds. */
  windowHeight: number;
}

export interface ChatServices {
  outOfSync: OutOfSyncHandler;
  layout: ChatLayout;
}

const defaults: ChatServices = {
  outOfSync: () => undefined,
  layout: { textInputHeight: 0, dateInputHeight: 0, editLoaderHeight: 0, sectionNameHeight: 0, windowHeight: 0 },
};

let services: ChatServices = defaults;

/** Merges the given services over the current ones (the application sets them at load). */
export function setChatServices(changes: Partial<ChatServices>): void {
  services = { ...services, ...changes };
}

export function getChatServices(): ChatServices {
  return services;
}

/**
 * Tells the out-of-sync handler (the caller's own, else the installed one) and runs `recover` exactly
 * once: when the handler calls it, and in any case after the handler has returned.
 */
export async function recoverOutOfSync(recover: () => Promise<void>, handler?: OutOfSyncHandler): Promise<void> {
  let run: Promise<void> | undefined;
  const finish: FinishRecovery = () => (run ??= recover().catch(() => undefined));
  try {
    await (handler ?? services.outOfSync)(finish);
  } finally {
    await finish();
  }
}
