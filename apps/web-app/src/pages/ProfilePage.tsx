import { ProfileArea } from '@quorvanta/web-feature/profile';

export default function ProfilePage() {
  return <ProfileArea />;
}
