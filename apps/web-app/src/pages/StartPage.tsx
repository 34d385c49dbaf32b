import { DevMenuButton } from '@quorvanta/web-feature/common';
import { SignOutButton } from '@quorvanta/web-feature/profile';

export default function StartPage() {
  return (
    <main>
      <h1>Quorvanta</h1>
      <p>Deine Steuererklärung im Chat.</p>
      <SignOutButton />
      <DevMenuButton />
    </main>
  );
}
