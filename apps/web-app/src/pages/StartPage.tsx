import { DevMenuButton } from '@quorvanta/web-feature/common';

export default function StartPage() {
  return (
    <main>
      <h1>Quorvanta</h1>
      <p>Deine Steuererklärung im Chat.</p>
      <DevMenuButton />
    </main>
  );
}
