// @vitest-environment jsdom
// The legacy chat page over a scripted version-1 back end: it switches to the route's bot, shows the
// newest page, and answers the open question with its responseId through the display queue.
import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { json } from '@quorvanta/api/testing/fakeBackEnd';
import type { Message } from '@quorvanta/feature/chat';
import { installDisplayQueue } from '@quorvanta/sdk';
import { BOT_ID, chatMessage, chatStore, history, scriptedChat } from '@quorvanta/sdk/testing/scriptedChat';
import { setLocale } from '@quorvanta/util';
import { NavigationProvider, type Navigation } from '@quorvanta/web-hooks';
import { LegacyChat } from './ChatScreens';

const navigation: Navigation = {
  pathname: '/steuerjahr/2020',
  search: '',
  pattern: '/steuerjahr/[id]',
  params: { id: '2020' },
  push: () => undefined,
  replace: () => undefined,
};

let stop: (() => void) | undefined;
afterEach(() => {
  cleanup();
  stop?.();
});

describe('the legacy chat page', () => {
  it('shows the newest page of the route’s bot and sends an answer with its responseId', async () => {
    const store = await chatStore();
    await setLocale('de');
    stop = installDisplayQueue(store);
    const messages = [
      ...history(30),
      chatMessage(30, { request: { type: 'text', responseId: 'r30' }, message: { type: 'text', text: 'Dein Beruf?' } }),
    ];
    const posted: Message[] = [];
    scriptedChat(messages, async (request) => {
      const answer = JSON.parse(String(request.body)).message as Message;
      posted.push(answer);
      return json(200, { messages: [answer, chatMessage(31, { message: { type: 'text', text: 'Danke!' } })] });
    });
    render(
      <NavigationProvider value={navigation}>
        <LegacyChat botId={BOT_ID} title="Steuerjahr 2020" />
      </NavigationProvider>,
    );
    await screen.findByText('Dein Beruf?', {}, { timeout: 5000 });
    expect(screen.queryByText('Nachricht 10')).toBeNull();
    expect(screen.getByText('Nachricht 11')).toBeTruthy();
    const field = await screen.findByLabelText<HTMLInputElement>('Deine Antwort', {}, { timeout: 2000 });
    fireEvent.change(field, { target: { value: 'Lehrerin' } });
    await act(async () => void fireEvent.submit(field.closest('form')!));
    await screen.findByText('Danke!', {}, { timeout: 3000 });
    expect(posted).toEqual([expect.objectContaining({ response: { id: 'r30', value: 'Lehrerin' }, botId: BOT_ID })]);
  });
});
