import { AccountDeleteConfirm } from '@quorvanta/web-feature/profile';

export default function AccountDeleteConfirmPage() {
  return <AccountDeleteConfirm />;
}
