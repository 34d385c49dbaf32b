// "Start": an anonymous account when there is no user yet, then the introduction of the active year.
import { useCallback } from 'react';
import { createUser, getUserId } from '@quorvanta/feature/profile';
import { fetchYearsWithFlags, getActiveYear } from '@quorvanta/feature/years';
import { useRouter } from '@quorvanta/web-hooks';

export function useStartIntroduction(): () => Promise<void> {
  const router = useRouter();
  return useCallback(async () => {
    if (!getUserId()) await createUser();
    else if (!getActiveYear()) await fetchYearsWithFlags();
    const year = getActiveYear();
    if (!year) throw new Error('The back end named no active year to start with');
    if (year.legacy) router.push('/steuerjahr');
    // The introductory task of a modern year stands for the year itself.
    else router.push({ pattern: '/jahr/[yearId]/abschnitt/[taskId]', params: { yearId: year.id, taskId: year.id } });
  }, [router]);
}
