// @vitest-environment jsdom
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { events, setLocale } from '@quorvanta/util';
import { closeError } from '@quorvanta/web-util';
import { FailureHost } from './FailureHost';

beforeAll(() => setLocale('de'));
afterEach(cleanup);

describe('failure screen', () => {
  it("explains an unexpected error with the caller's subject and closes only by its controls", () => {
    render(<FailureHost />);
    act(() => void events.emit('fail.open', { subject: 'Die Bezahlung kann im Moment nicht abgeschlossen werden.' }));
    const dialog = screen.getByRole('dialog', { name: 'Ups, das tut uns leid! 😟' });
    expect(dialog.textContent).toContain(
      'Leider ist ein unerwarteter Fehler aufgetreten. Die Bezahlung kann im Moment nicht abgeschlossen werden.',
    );
    fireEvent.mouseDown(document.querySelector('.qv-backdrop')!);
    expect(screen.queryByRole('dialog')).not.toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Alles klar' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('shows the back end\'s message for an unavailable service, and closes on "fail.close"', () => {
    render(<FailureHost />);
    act(() => void events.emit('failUnavailableService.open', { description: 'Wartungsarbeiten bis 14 Uhr' }));
    expect(screen.getByRole('dialog').textContent).toContain('Wartungsarbeiten bis 14 Uhr');
    expect(screen.getByRole('dialog').textContent).toContain('externen Partner');
    act(() => closeError());
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
