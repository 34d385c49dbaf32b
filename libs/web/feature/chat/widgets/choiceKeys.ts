// Keyboard use of a group of choice buttons: arrows move the focus round the group, and the platform's
// modifier with a digit presses that option ("0": the last one).
import { useEffect, type KeyboardEvent, type RefObject } from 'react';
import { isTypingTarget } from '../keys';

/** Moves the focus among the group's buttons with the arrow keys. */
export function moveFocusByArrows(event: KeyboardEvent<HTMLElement>): void {
  const forward = event.key === 'ArrowDown' || event.key === 'ArrowRight';
  const backward = event.key === 'ArrowUp' || event.key === 'ArrowLeft';
  if (!forward && !backward) return;
  const buttons = Array.from(event.currentTarget.querySelectorAll<HTMLButtonElement>('button:not(:disabled)'));
  if (buttons.length === 0) return;
  event.preventDefault();
  const at = buttons.indexOf(document.activeElement as HTMLButtonElement);
  const next = at < 0 ? 0 : (at + (forward ? 1 : -1) + buttons.length) % buttons.length;
  buttons[next].focus();
}

/** Mod+N presses the N-th button of the group, mod+0 the last; text fields keep their own keys. */
export function useDigitShortcuts(group: RefObject<HTMLElement | null>, enabled = true): void {
  useEffect(() => {
    if (!enabled) return undefined;
    const listener = (event: globalThis.KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || !/^[0-9]$/.test(event.key) || isTypingTarget(event.target)) return;
      const buttons = Array.from(group.current?.querySelectorAll<HTMLButtonElement>('button:not(:disabled)') ?? []);
      const index = event.key === '0' ? buttons.length - 1 : Number(event.key) - 1;
      const button = buttons[index];
      if (!button) return;
      event.preventDefault();
      button.click();
    };
    window.addEventListener('keydown', listener);
    return () => window.removeEventListener('keydown', listener);
  }, [group, enabled]);
}
