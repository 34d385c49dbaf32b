// What a link waiting for the sign-in will do once the user is in, as a hint for the sign-in screens.
import { useTranslation } from '@quorvanta/util';
import { useDeepLinkAction } from '@quorvanta/feature/deeplinking';

export function useDeeplinkHint(): string | undefined {
  const t = useTranslation().Login;
  const pending = useDeepLinkAction();
  if (!pending) return undefined;
  switch (pending.action) {
    case 'invite': {
      const sender = pending.payload.name?.trim();
      return `${sender ? t.inviteWithName({ sendername: sender }) : t.inviteNoName()} 🎁`;
    }
    case 'coupon':
      return `${t.coupon()} 🏷️`;
    default:
      return t.generic();
  }
}
