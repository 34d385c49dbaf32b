import { PasswordConfirm } from '@quorvanta/web-feature/profile';

export default function PasswordConfirmPage() {
  return <PasswordConfirm />;
}
