import { EmailConfirm } from '@quorvanta/web-feature/profile';

export default function EmailConfirmPage() {
  return <EmailConfirm />;
}
