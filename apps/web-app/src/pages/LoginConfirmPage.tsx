import { LoginConfirm } from '@quorvanta/web-feature/profile';

export default function LoginConfirmPage() {
  return <LoginConfirm />;
}
