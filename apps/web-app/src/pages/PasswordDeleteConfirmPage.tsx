import { PasswordDeleteConfirm } from '@quorvanta/web-feature/profile';

export default function PasswordDeleteConfirmPage() {
  return <PasswordDeleteConfirm />;
}
