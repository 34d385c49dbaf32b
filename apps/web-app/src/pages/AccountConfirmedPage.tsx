import { AccountConfirmed } from '@quorvanta/web-feature/profile';

export default function AccountConfirmedPage() {
  return <AccountConfirmed />;
}
