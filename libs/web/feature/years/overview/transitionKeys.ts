// The keys of the transition content: the chat's shortcut scope rests while it is shown.
import { useHotkey } from '@quorvanta/web-hooks';

/**
 * While the transition content is shown, Enter and mod+0 go on. Enter on a focused button is left to that
 * button, so that it does not press two things at once.
 */
export function useTransitionKeys(next: () => void) {
  useHotkey(
    'mod+0',
    (event) => {
      event.preventDefault();
      next();
    },
    'task-transition',
  );
  useHotkey(
    'Enter',
    (event) => {
      if (!(event.target instanceof HTMLButtonElement)) next();
    },
    'task-transition',
  );
}
