// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { setLocale } from '@quorvanta/util';
import { closeAllDialogs, closeAlert, showAlert, showDialog, showToast, toast } from '@quorvanta/web-util';
import { AlertHost } from './AlertHost';
import { DialogHost, useDialog } from './DialogHost';
import { ToastArea } from './ToastArea';
import { ContentDialog } from '../components/ContentDialog';

beforeEach(async () => {
  await setLocale('de');
  vi.useFakeTimers();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const buttonNames = () => screen.queryAllByRole('button').map((button) => button.textContent);

describe('alert host', () => {
  it("shows only the second of two alerts opened in a row; the first one's automatic close then does nothing", () => {
    const firstClosed = vi.fn();
    render(<AlertHost />);
    act(() => showAlert({ headline: 'Erster', autoCloseAfterSeconds: 1, onClose: firstClosed }));
    act(() => showAlert({ headline: 'Zweiter' }));
    expect(screen.queryByText('Erster')).toBeNull();
    act(() => void vi.advanceTimersByTime(2000));
    expect(screen.getByRole('alertdialog', { name: 'Zweiter' })).toBeTruthy();
    expect(firstClosed).not.toHaveBeenCalled();
  });

  it('closes itself after its seconds and runs onClose', () => {
    const onClose = vi.fn();
    render(<AlertHost />);
    act(() => showAlert({ headline: 'Bald weg', autoCloseAfterSeconds: 2, onClose }));
    act(() => void vi.advanceTimersByTime(1999));
    expect(screen.queryByRole('alertdialog')).not.toBeNull();
    act(() => void vi.advanceTimersByTime(1));
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(onClose).toHaveBeenCalledOnce();
  });

  it.each([
    {
      name: 'default texts, cancel above confirm',
      alert: { cancelable: true },
      buttons: ['Nein, doch nicht', 'Alles klar'],
    },
    {
      name: 'a danger alert puts confirm first',
      alert: { danger: true, submitText: 'Löschen', cancelText: 'Abbrechen' },
      buttons: ['Löschen', 'Abbrechen'],
    },
    {
      name: 'onCancel alone shows the cancel button',
      alert: { onCancel: () => undefined },
      buttons: ['Nein, doch nicht', 'Alles klar'],
    },
    { name: 'not submitable and not cancelable: no buttons', alert: { submitable: false }, buttons: [] },
    { name: 'confirm only', alert: {}, buttons: ['Alles klar'] },
  ])('$name', ({ alert, buttons }) => {
    render(<AlertHost />);
    act(() => showAlert({ headline: 'Frage', ...alert }));
    expect(buttonNames()).toEqual(buttons);
  });

  it("runs the button's handler, then onClose", () => {
    const calls: string[] = [];
    render(<AlertHost />);
    act(() =>
      showAlert({
        headline: 'Frage',
        cancelable: true,
        onSubmit: () => calls.push('submit'),
        onCancel: () => calls.push('cancel'),
        onClose: () => calls.push('close'),
      }),
    );
    fireEvent.click(screen.getByRole('button', { name: 'Nein, doch nicht' }));
    expect(calls).toEqual(['cancel', 'close']);
    act(() =>
      showAlert({ headline: 'Frage', onSubmit: () => calls.push('submit'), onClose: () => calls.push('close') }),
    );
    fireEvent.click(screen.getByRole('button', { name: 'Alles klar' }));
    expect(calls).toEqual(['cancel', 'close', 'submit', 'close']);
  });

  it.each([
    { cancelable: true, closes: true },
    { cancelable: false, closes: false },
  ])('Escape closes the alert only when it can be cancelled ($cancelable)', ({ cancelable, closes }) => {
    render(<AlertHost />);
    act(() => showAlert({ headline: 'Frage', cancelable }));
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('alertdialog') === null).toBe(closes);
  });

  it('closes on "alert.close"', () => {
    render(<AlertHost />);
    act(() => showAlert({ headline: 'Frage' }));
    act(() => closeAlert());
    expect(screen.queryByRole('alertdialog')).toBeNull();
  });
});

function SelfClosing({ name }: { name: string }) {
  const dialog = useDialog();
  return (
    <ContentDialog title={name}>
      <p>{dialog?.closing ? 'schließt' : 'offen'}</p>
    </ContentDialog>
  );
}

const dialogState = (name: string) =>
  screen.queryByRole('dialog', { name })?.textContent?.includes('schließt')
    ? 'closing'
    : screen.queryByRole('dialog', { name })
      ? 'open'
      : 'gone';

describe('dialog host', () => {
  it('keys dialogs from 1; a closer closes only its own dialog', async () => {
    render(<DialogHost />);
    let closeFirst: () => void = () => undefined;
    await act(async () => {
      closeFirst = await showDialog(<SelfClosing name="Eins" />);
      await showDialog(<SelfClosing name="Zwei" />);
    });
    expect([...document.querySelectorAll('[data-dialog-key]')].map((e) => e.getAttribute('data-dialog-key'))).toEqual([
      '1',
      '2',
    ]);
    act(() => closeFirst());
    expect([dialogState('Eins'), dialogState('Zwei')]).toEqual(['closing', 'open']);
    act(() => void vi.advanceTimersByTime(1000));
    expect([dialogState('Eins'), dialogState('Zwei')]).toEqual(['gone', 'open']);
  });

  it('closing all marks every dialog at once and removes them after one second', async () => {
    render(<DialogHost />);
    await act(async () => {
      await showDialog(<SelfClosing name="Eins" />);
      await showDialog(<SelfClosing name="Zwei" />);
    });
    act(() => closeAllDialogs());
    expect([dialogState('Eins'), dialogState('Zwei')]).toEqual(['closing', 'closing']);
    act(() => void vi.advanceTimersByTime(999));
    expect(dialogState('Zwei')).toBe('closing');
    act(() => void vi.advanceTimersByTime(1));
    expect([dialogState('Eins'), dialogState('Zwei')]).toEqual(['gone', 'gone']);
  });

  it('a dialog closes itself through its close button', async () => {
    render(<DialogHost />);
    await act(async () => void (await showDialog(<SelfClosing name="Eins" />)));
    fireEvent.click(screen.getByRole('button', { name: 'Schließen' }));
    expect(dialogState('Eins')).toBe('closing');
  });

  it('with preventAccidentalClose a click outside does not close it', async () => {
    const onClose = vi.fn();
    render(
      <ContentDialog title="Fest" onClose={onClose} preventAccidentalClose>
        Inhalt
      </ContentDialog>,
    );
    fireEvent.mouseDown(document.querySelector('.qv-backdrop')!);
    fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' });
    expect(onClose).not.toHaveBeenCalled();
    render(
      <ContentDialog title="Lose" onClose={onClose}>
        Inhalt
      </ContentDialog>,
    );
    fireEvent.mouseDown(document.querySelectorAll('.qv-backdrop')[1]);
    expect(onClose).toHaveBeenCalledOnce();
  });
});

describe('toast area', () => {
  const state = (title: string) => {
    const element = screen.queryByText(title)?.closest('.qv-toast');
    if (!element) return 'gone';
    return element.getAttribute('data-closing') ? 'closing' : 'shown';
  };

  it.each([
    { variant: 'info', show: () => toast.info('Hinweis'), ms: 3000 },
    { variant: 'success', show: () => toast.success('Hinweis'), ms: 3000 },
    { variant: 'warning', show: () => toast.warning('Hinweis'), ms: 4000 },
    { variant: 'danger', show: () => toast.error('Hinweis'), ms: 5000 },
    { variant: 'free', show: () => showToast({ title: 'Hinweis', variant: 'info', duration: 700 }), ms: 700 },
  ])('a $variant toast stays $ms ms and is removed a second after closing', ({ show, ms }) => {
    render(<ToastArea />);
    act(() => show());
    act(() => void vi.advanceTimersByTime(ms - 1));
    expect(state('Hinweis')).toBe('shown');
    act(() => void vi.advanceTimersByTime(1));
    expect(state('Hinweis')).toBe('closing');
    act(() => void vi.advanceTimersByTime(1000));
    expect(state('Hinweis')).toBe('gone');
  });

  it('closes by its button', () => {
    render(<ToastArea />);
    act(() => toast.error('Fehler'));
    fireEvent.click(screen.getByRole('button', { name: 'Schließen' }));
    expect(state('Fehler')).toBe('closing');
  });
});

describe('focus', () => {
  it('an alert takes the focus to its first button and gives it back when it closes', () => {
    render(
      <>
        <button type="button">Auslöser</button>
        <AlertHost />
      </>,
    );
    const trigger = screen.getByRole('button', { name: 'Auslöser' });
    trigger.focus();
    act(() => showAlert({ headline: 'Frage', cancelable: true }));
    expect(document.activeElement?.textContent).toBe('Nein, doch nicht');
    fireEvent.click(screen.getByRole('button', { name: 'Alles klar' }));
    expect(document.activeElement).toBe(trigger);
  });
});

describe('keyboard', () => {
  it('Tab from the last control of an alert goes back to the first, Shift+Tab from the first to the last', () => {
    render(<AlertHost />);
    act(() => showAlert({ headline: 'Frage', cancelable: true }));
    const [cancel, confirm] = screen.getAllByRole('button');
    confirm.focus();
    fireEvent.keyDown(confirm, { key: 'Tab' });
    expect(document.activeElement).toBe(cancel);
    fireEvent.keyDown(cancel, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(confirm);
  });
});
