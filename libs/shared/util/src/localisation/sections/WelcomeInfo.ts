import { defineSection } from '../section';

// What the welcome screen says will happen with a link that waits for the sign-in.
export const WelcomeInfo = defineSection({
  de: {
    inviteWithName: 'Nach der Registrierung oder Anmeldung wird deine Einladung von {sendername:string} aktiviert',
    inviteNoName: 'Nach der Registrierung oder Anmeldung wird deine Einladung aktiviert',
    coupon: 'Nach der Registrierung oder Anmeldung wird dein Gutschein aktiviert',
    genericLogin: 'Nach der Anmeldung wird die Aktion ausgeführt',
    generic: 'Nach der Registrierung oder Anmeldung wird die Aktion ausgeführt',
  },
  en: {
    inviteWithName: 'After registering or signing in, your invitation from {sendername:string} will be activated',
    inviteNoName: 'After registering or signing in, your invitation will be activated',
    coupon: 'After registering or signing in, your voucher will be activated',
    genericLogin: 'After signing in, the action will be carried out',
    generic: 'After registering or signing in, the action will be carried out',
  },
});
