// "Start": an anonymous account when there is no user yet, then the introduction of the active year.
import { useCallback } from 'react';
import { createUser, getUserId } from '@quorvanta/feature/profile';
import { fetchYearsWithFlags, getActiveYear, getYears } from '@quorvanta/feature/years';
import { useRouter } from '@quorvanta/web-hooks';

export function useStartIntroduction(): () => Promise<void> {
  const router = useRouter();
  return useCallback(async () => {
    if (!getUserId()) await createUser();
    else if (!getYears().length) await fetchYearsWithFlags();
    // A new account has only its introductory year, and the back end names no active year before one was used.
    const year = getActiveYear() ?? getYears()[0];
    if (!year) throw new Error('The account has no year to start with');
    if (year.legacy) router.push('/steuerjahr');
    // The introductory task of a modern year stands for the year itself.
    else router.push({ pattern: '/jahr/[yearId]/abschnitt/[taskId]', params: { yearId: year.id, taskId: year.id } });
  }, [router]);
}
