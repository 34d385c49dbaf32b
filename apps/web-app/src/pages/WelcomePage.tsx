import { Welcome } from '@quorvanta/web-feature/home';

export default function WelcomePage() {
  return <Welcome />;
}
