// When an edit or a task restart changed what other tasks rely on, the chat says so and leads back
// to the overview, where those tasks are marked for another run.
import { useEffect } from 'react';
import { yearsEvents } from '@quorvanta/feature/years';
import { getTranslation } from '@quorvanta/util';
import { showAlert } from '@quorvanta/web-util';

export function useRevalidationNotice(onOverview: () => void): void {
  useEffect(
    () =>
      yearsEvents.on('task.revalidation', ({ reason }) => {
        const texts = getTranslation().TaskBlocking;
        showAlert({
          headline: texts.headline(),
          description: texts.description({ reason: reason === 'edit' ? texts.yourEdit() : texts.taskReset() }),
          submitText: texts.button(),
          cancelable: false,
          onSubmit: onOverview,
        });
      }),
    [onOverview],
  );
}
