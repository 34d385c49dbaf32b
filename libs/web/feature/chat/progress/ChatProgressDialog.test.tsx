// @vitest-environment jsdom
// The sections' overview over a legacy chat: what it says about each section, and that a section
// reached leads to its first message after the dialog has gone.
import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import type { Section } from '@quorvanta/feature/chat';
import { fetchMessagesSucceeded } from '@quorvanta/sdk';
import { BOT_ID, chatMessage, chatStore, scriptedChat } from '@quorvanta/sdk/testing/scriptedChat';
import { events, setLocale } from '@quorvanta/util';
import { DialogHost } from '@quorvanta/design-system';
import { openChatProgressDialog } from './ChatProgressDialog';

const ids = (from: number, to: number) => Array.from({ length: to - from }, (_, i) => `m${from + i}`);
const section = (id: string, estimatedLength: number, messageIds: string[], position: number): Section => ({
  id,
  title: `Abschnitt ${id}`,
  description: `Worum es in ${id} geht`,
  emoji: '📄',
  estimatedLength,
  position,
  messageIds,
});

// a and b done, c skipped, d where the chat stands, e still to come.
const sections = [
  section('a', 10, ids(0, 10), 0),
  section('b', 10, ids(10, 20), 1),
  section('c', 5, [], 2),
  section('d', 12, ids(20, 30), 3),
  section('e', 40, [], 4),
];
const sectionOf = (i: number) => (i < 10 ? 'a' : i < 20 ? 'b' : 'd');
const messages = Array.from({ length: 30 }, (_, i) => chatMessage(i, { sectionId: sectionOf(i) }));

afterEach(cleanup);

async function openOverview() {
  const store = await chatStore();
  await setLocale('de');
  const requests = scriptedChat(messages);
  store.dispatch(
    fetchMessagesSucceeded({
      botId: BOT_ID,
      messages: messages.slice(10),
      sections,
      hasMoreBefore: true,
      hasMoreAfter: false,
      heights: {},
    }),
  );
  render(<DialogHost />);
  await act(async () => openChatProgressDialog());
  return { requests, dialog: await screen.findByRole('dialog') };
}

describe('the sections’ overview', () => {
  it('tells where the user stands and marks each section by its state', async () => {
    const { dialog } = await openOverview();
    // 30 of 75 places: under half, inside section d.
    expect(within(dialog).getByText(/Du befindest dich in der Aufgabe Abschnitt d\./)).toBeTruthy();
    const rows = within(dialog)
      .getAllByRole('listitem')
      .map((item) => within(item).getByRole('button'));
    expect(
      rows.map((row) => ({
        badge: row.querySelector('[role="img"]')?.getAttribute('aria-label'),
        faint: row.classList.contains('qv-sections__row--faint'),
        reachable: !(row as HTMLButtonElement).disabled,
      })),
    ).toEqual([
      { badge: 'Erledigt', faint: false, reachable: true },
      { badge: 'Erledigt', faint: false, reachable: true },
      { badge: 'Übersprungen', faint: true, reachable: false },
      { badge: undefined, faint: false, reachable: true },
      { badge: undefined, faint: true, reachable: false },
    ]);
    expect(within(dialog).getByText('Häufige Fragen')).toBeTruthy();
  });

  it('closes and then shows the first message of a finished section', async () => {
    const { dialog, requests } = await openOverview();
    const scrolled: string[] = [];
    const off = events.on('chat.scrollToMessage', ({ messageId }) => void scrolled.push(messageId));
    fireEvent.click(within(dialog).getByRole('button', { name: /Abschnitt a/ }));
    await act(() => new Promise((resolve) => setTimeout(resolve, 600)));
    off();
    expect(dialog.closest('[data-closing]')).toBeTruthy();
    const pages = requests.map((request) => new URL(request.url)).filter((url) => url.pathname.endsWith('/messages'));
    expect(pages.map((url) => url.searchParams.get('message_id'))).toEqual(['m0']);
    expect(scrolled).toEqual(['m0']);
  });
});
