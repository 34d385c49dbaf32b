import { EmailChangeConfirm } from '@quorvanta/web-feature/profile';

export default function EmailChangeConfirmPage() {
  return <EmailChangeConfirm />;
}
