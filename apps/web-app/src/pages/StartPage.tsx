import { Home } from '@quorvanta/web-feature/home';

export default function StartPage() {
  return <Home />;
}
