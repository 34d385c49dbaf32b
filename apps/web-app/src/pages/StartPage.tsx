// The landing page of a user: the tax years, each leading into its year. Visitors without any
// account are sent to the welcome screen.
import { Button } from '@quorvanta/design-system';
import { DevMenuButton } from '@quorvanta/web-feature/common';
import { ProfileLink, SignOutButton, useUserRequired } from '@quorvanta/web-feature/profile';
import { useYearNavigator } from '@quorvanta/web-feature/years';
import { useYears } from '@quorvanta/feature/years';
import { Notifications } from '@quorvanta/web-feature/home/notifications';

export default function StartPage() {
  const hasUser = useUserRequired();
  const years = useYears();
  const openYear = useYearNavigator();
  if (!hasUser) return null;
  return (
    <main>
      <h1>Quorvanta</h1>
      <p>Deine Steuererklärung im Chat.</p>
      <Notifications />
      <nav aria-label="Steuerjahre">
        <ul>
          {years.map((year) => (
            <li key={year.id}>
              <Button onClick={() => void openYear(year.id)}>{year.title}</Button>
            </li>
          ))}
        </ul>
      </nav>
      <ProfileLink />
      <SignOutButton />
      <DevMenuButton />
    </main>
  );
}
