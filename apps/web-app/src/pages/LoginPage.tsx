import { Login } from '@quorvanta/web-feature/profile';

export default function LoginPage() {
  return <Login />;
}
