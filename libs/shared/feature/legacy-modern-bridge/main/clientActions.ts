// Client actions whose effect spans both generations and the account: registration from the chat,
// and a message that moves the user on to another year.
import { profileActions, type ProfileRoot } from '@quorvanta/feature/profile';
import { yearsActions } from '@quorvanta/feature/years';
import { legacyChatActions, type ChatRoot } from '@quorvanta/sdk';
import { events, registerClientActionHandlers, track, type AppDispatch } from '@quorvanta/util';

/** Registers the handlers; returns a function that removes them. */
export function registerChatClientActions(): () => void {
  return registerClientActionHandlers({
    'client-register': async (_, store) => {
      const dispatch = store.dispatch as AppDispatch<ProfileRoot>;
      void track('registration');
      await events.emit('deepLinking:remove', 'registration');
      // A registered user gets all years, not only the introductory one.
      await dispatch(profileActions.refetchUser());
      await dispatch(yearsActions.fetchYearsWithFlags());
    },
    'client-change-bot': async (payload, store) => {
      const dispatch = store.dispatch as AppDispatch<ProfileRoot & ChatRoot>;
      const { yearId, botId, legacy, keepHistory } = payload as {
        yearId?: string;
        botId?: string;
        legacy?: boolean;
        keepHistory?: boolean;
      };
      if (legacy || !yearId) {
        const target = yearId ?? botId;
        if (target) await dispatch(legacyChatActions.switchBot(target, Boolean(keepHistory)));
        return;
      }
      await dispatch(yearsActions.fetchYear(yearId));
    },
  });
}
