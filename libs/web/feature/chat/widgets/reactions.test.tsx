// @vitest-environment jsdom
// Batch and data reactions in a task chat over a scripted back end: what the list draws for questions,
// answers and the merged batch item, the exact answer sent by mouse and by keyboard, and received
// reactions that do not fit being dropped.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { fakeBackEnd, installClient, json } from '@quorvanta/api/testing/fakeBackEnd';
import { AlertHost } from '@quorvanta/design-system';
import { isMessageAnimationPaused, type Message, type MessageOfTask } from '@quorvanta/feature/chat';
import { installDisplayQueue } from '@quorvanta/sdk';
import { BOT_ID, chatMessage, chatStore, scriptedChat } from '@quorvanta/sdk/testing/scriptedChat';
import { createRootStore } from '@quorvanta/feature/store';
import { yearsActions } from '@quorvanta/feature/years';
import {
  batchAnswer,
  batchQuestion,
  REACTION_OPTIONS,
  taskMessage,
  vastAnswer,
  vastQuestion,
} from '@quorvanta/feature/years/testing/fixtures';
import { buildTranslation, setLanguageProvider, setLocale, setLoggingProvider, setStore } from '@quorvanta/util';
import { NavigationProvider, type Navigation } from '@quorvanta/web-hooks';
import { LegacyChat, TaskChat } from '../ChatScreens';
import { DecisionMark } from './reactionParts';

let sent: MessageOfTask[];
let warnings: string[];

/** A task chat whose history is `messages`; an answer is echoed and followed by a thank-you. */
async function openTask(messages: unknown[]) {
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  const translation = buildTranslation('de');
  setLanguageProvider({ getTranslations: () => translation.botLibrary, getLanguage: () => 'de' });
  sent = [];
  warnings = [];
  setLoggingProvider({
    logMessage: (message: string, options?: { type?: string }) => {
      if (options?.type === 'warning') warnings.push(message);
    },
    logException: () => undefined,
  } as never);
  fakeBackEnd((r) => {
    if (r.method === 'POST' && r.path.includes('/reply')) {
      const answer = JSON.parse(String(r.body)).message as MessageOfTask;
      sent.push(answer);
      return json(200, { messages: [answer, taskMessage('thanks', { message: { type: 'text', text: 'Danke!' } })] });
    }
    if (r.method === 'GET' && r.path.includes('/messages')) return json(200, { messages, refund: 0, progress: 0 });
    return json(200, {});
  });
  const store = createRootStore();
  setStore(store);
  store.dispatch(yearsActions.updateTaskContext({ yearId: 'y1', taskId: 't1' }));
  render(
    <>
      <TaskChat yearId="y1" taskId="t1" onOverview={() => undefined} onTask={() => undefined} />
      <AlertHost />
    </>,
  );
}

const legacyRoute: Navigation = {
  pathname: '/steuerjahr/2020',
  search: '',
  pattern: '/steuerjahr/[id]',
  params: { id: '2020' },
  push: () => undefined,
  replace: () => undefined,
};

const answered = () => expect.poll(() => sent, { timeout: 3000 });
const press = (element: Element) => act(async () => void fireEvent.click(element));
const modDigit = (key: string) => act(async () => void fireEvent.keyDown(window, { key, ctrlKey: true }));

beforeEach(async () => {
  await setLocale('de');
  Element.prototype.scrollIntoView = vi.fn();
  Element.prototype.scrollTo = vi.fn();
});
let stopQueue: (() => void) | undefined;
afterEach(() => {
  cleanup();
  stopQueue?.();
  stopQueue = undefined;
});

describe('batch reaction', () => {
  it.each<[string, () => Promise<void>, 'accepted' | 'denied']>([
    ['a click on the cross denies', () => press(screen.getByRole('button', { name: 'Nein, stimmt nicht' })), 'denied'],
    ['a click on the check accepts', () => press(screen.getByRole('button', { name: 'Ja, stimmt' })), 'accepted'],
    ['mod+1 presses the cross', () => modDigit('1'), 'denied'],
    ['mod+0 presses the check, the last button', () => modDigit('0'), 'accepted'],
  ])('%s and sends the bare reaction as value and content', async (_, answer, reaction) => {
    await openTask([batchQuestion('q')]);
    await screen.findByRole('group', { name: 'Deine Reaktion' });
    await answer();
    await answered().toHaveLength(1);
    expect(sent[0]).toMatchObject({
      role: 'user',
      response: { value: reaction },
      message: { type: 'batch', reaction },
    });
    // A batch answer has no display text of its own; the merged item shows the question's.
    expect(sent[0].message?.text).toBeUndefined();
  });

  it('starts on the check, and the arrows move round both buttons', async () => {
    await openTask([batchQuestion('q')]);
    const group = await screen.findByRole('group', { name: 'Deine Reaktion' });
    const [deny, accept] = within(group).getAllByRole('button');
    expect(document.activeElement).toBe(accept);
    fireEvent.keyDown(group, { key: 'ArrowRight' });
    expect(document.activeElement).toBe(deny);
    fireEvent.keyDown(group, { key: 'ArrowDown' });
    expect(document.activeElement).toBe(accept);
  });

  it('draws the question and its answer as one item with the decision at the prompt and the answer’s menu', async () => {
    await openTask([batchQuestion('q'), batchAnswer('a', 'denied'), taskMessage('next')]);
    await screen.findByText('Nachricht next');
    expect(screen.getAllByText('Wir haben 3 Spendenbelege aus deinen Daten übernommen.')).toHaveLength(1);
    const prompt = screen.getByText('Passt das so?').closest('.qv-bubble')!;
    expect(within(prompt as HTMLElement).getByRole('img', { name: 'Deine Antwort: Nein, stimmt nicht' })).toBeTruthy();
    expect(screen.queryByRole('group', { name: 'Deine Reaktion' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Aktionen zu dieser Antwort' })).toBeTruthy();
  });

  it('puts the decision at the text’s corner when there is no prompt', async () => {
    await openTask([batchQuestion('q', { reactionPrompt: undefined }), batchAnswer('a', 'accepted')]);
    const text = await screen.findByText('Wir haben 3 Spendenbelege aus deinen Daten übernommen.');
    const bubble = text.closest('.qv-bubble') as HTMLElement;
    expect(within(bubble).getByRole('img', { name: 'Deine Antwort: Ja, stimmt' })).toBeTruthy();
  });

  it('becomes the merged item once the answer is back', async () => {
    await openTask([batchQuestion('q')]);
    await press(await screen.findByRole('button', { name: 'Ja, stimmt' }));
    await screen.findByText('Danke!', {}, { timeout: 3000 });
    expect(screen.getAllByText('Wir haben 3 Spendenbelege aus deinen Daten übernommen.')).toHaveLength(1);
    expect(screen.getByRole('img', { name: 'Deine Antwort: Ja, stimmt' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Ja, stimmt' })).toBeNull();
  });
});

describe('data reaction', () => {
  const accepted = {
    role: 'user',
    response: { value: 'accept' },
    message: { type: 'multipleChoice', text: 'Übernehmen', reaction: 'accepted', vastDocumentType: 'lstb' },
  };
  const denied = {
    role: 'user',
    response: { value: 'deny' },
    message: { type: 'multipleChoice', text: 'Nicht übernehmen', reaction: 'denied', vastDocumentType: 'lstb' },
  };

  it('shows the document’s headings and its first three rows, the rest in the details', async () => {
    await openTask([vastQuestion('q')]);
    await screen.findByText('Muster Maschinenbau GmbH');
    expect(screen.getByText('Lohnsteuerbescheinigung 2024')).toBeTruthy();
    expect(screen.getByText('Lohnsteuer')).toBeTruthy();
    expect(screen.queryByText('Kirchensteuer')).toBeNull();
    await press(screen.getByRole('button', { name: '+ 2 weitere Zeilen' }));
    const details = screen.getByRole('dialog', { name: 'Muster Maschinenbau GmbH' });
    expect(within(details).getByText('Arbeitgeberanteil zur Rentenversicherung')).toBeTruthy();
    expect(within(details).getByText('Kirchensteuer des Arbeitnehmers')).toBeTruthy();
  });

  it.each<[string, () => Promise<void>]>([
    ['a click on the check', () => press(screen.getByRole('button', { name: 'Übernehmen' }))],
    ['mod+1', () => modDigit('1')],
    [
      'the accept option of the details view',
      async () => {
        await press(screen.getByRole('button', { name: 'Details anzeigen' }));
        await press(within(screen.getByRole('dialog')).getByRole('button', { name: 'Übernehmen' }));
      },
    ],
  ])('accepts by %s, sending the option’s value and text with the data', async (_, accept) => {
    await openTask([vastQuestion('q')]);
    await screen.findByText('Muster Maschinenbau GmbH');
    await accept();
    await answered().toHaveLength(1);
    expect(sent[0]).toMatchObject(accepted);
    expect(sent[0].message?.vastData).toEqual(vastQuestion('q').message?.vastData);
  });

  it('focuses the check first', async () => {
    await openTask([vastQuestion('q')]);
    const group = await screen.findByRole('group', { name: 'Deine Entscheidung' });
    expect(document.activeElement).toBe(within(group).getByRole('button', { name: 'Übernehmen' }));
  });

  it('refuses only after the warning is confirmed', async () => {
    await openTask([vastQuestion('q')]);
    await press(await screen.findByRole('button', { name: 'Details anzeigen' }));
    const refuse = () => press(within(screen.getByRole('dialog')).getByRole('button', { name: 'Nicht übernehmen' }));
    await refuse();
    const warning = screen.getByRole('alertdialog', { name: 'Dokument nicht übernehmen' });
    await press(within(warning).getByRole('button', { name: 'Abbrechen' }));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(sent).toEqual([]);

    await press(screen.getByRole('button', { name: 'Details anzeigen' }));
    await refuse();
    await press(screen.getByRole('button', { name: 'Ja, Dokument nicht übernehmen' }));
    await answered().toHaveLength(1);
    expect(sent[0]).toMatchObject(denied);
  });

  it.each([
    ['both options preselected', REACTION_OPTIONS.map((option) => ({ ...option, preselected: true }))],
    ['a third option', [...REACTION_OPTIONS, { text: 'Später', value: 'later' }]],
  ])('shows the developer warning instead of the decision with %s', async (_, options) => {
    await openTask([vastQuestion('q', {}, options)]);
    const warning = await screen.findByRole('alert');
    expect(warning.textContent).toContain('exactly two options');
    expect(warning.textContent).toContain('"value":"accept"');
    expect(screen.queryByRole('button', { name: 'Übernehmen' })).toBeNull();
  });

  it('draws an answer with its decision, whose details offer editing', async () => {
    await openTask([vastQuestion('q'), vastAnswer('a', 'denied'), taskMessage('next')]);
    await screen.findByText('Nachricht next');
    // The question gives way to the answer, which carries the same data.
    expect(screen.getAllByText('Muster Maschinenbau GmbH')).toHaveLength(1);
    expect(screen.queryByRole('group', { name: 'Deine Entscheidung' })).toBeNull();
    await press(screen.getByRole('button', { name: 'Nicht übernommen – Details anzeigen' }));
    const details = screen.getByRole('dialog');
    expect(within(details).getByRole('button', { name: 'Bearbeiten' })).toBeTruthy();
    fireEvent.mouseDown(details.parentElement!);
    expect(screen.queryByRole('dialog')).toBeNull();
    // The bubble itself opens them too.
    await press(screen.getByText('Muster Maschinenbau GmbH'));
    expect(screen.getByRole('dialog', { name: 'Muster Maschinenbau GmbH' })).toBeTruthy();
  });
});

describe('received reactions that do not fit', () => {
  it.each<[string, unknown]>([
    [
      'a data question without pre-filled data',
      { ...vastQuestion('bad'), message: { type: 'multipleChoice', text: 'Daten?' } },
    ],
    [
      'pre-filled rows that are not a list',
      vastQuestion('bad', { vastData: { headline: 'X', rows: 'viele' } as never }),
    ],
    [
      'a row value that is a record',
      vastQuestion('bad', { vastData: { rows: [{ label: 'L', value: { euro: 1 } }] } as never }),
    ],
    ['an unknown reaction', { ...batchAnswer('bad', 'accepted'), message: { type: 'batch', reaction: 'maybe' } }],
    [
      'a reaction option without a text',
      { ...vastQuestion('bad'), request: { type: 'multipleChoice', multipleChoiceType: 'reaction', options: [null] } },
    ],
  ])('drops %s with a warning and keeps the rest', async (_, bad) => {
    await openTask([taskMessage('before'), bad, taskMessage('after')]);
    await screen.findByText('Nachricht after');
    expect(screen.getByText('Nachricht before')).toBeTruthy();
    expect(screen.queryByText('Daten?')).toBeNull();
    expect(warnings).toEqual([expect.stringContaining('Dropped a received message')]);
  });
});

describe('batch reaction in a legacy chat', () => {
  const question = chatMessage(1, {
    message: { type: 'text', text: 'Wir haben 2 Belege übernommen.', reactionPrompt: 'Passt das so?' },
    request: { type: 'batch', responseId: 'r1' },
  });

  async function openLegacy(messages: Message[]) {
    const store = await chatStore();
    stopQueue = installDisplayQueue(store);
    const posted: Message[] = [];
    scriptedChat(messages, async (request) => {
      const answer = JSON.parse(String(request.body)).message as Message;
      posted.push(answer);
      return json(200, { messages: [answer, chatMessage(3, { message: { type: 'text', text: 'Danke!' } })] });
    });
    render(
      <NavigationProvider value={legacyRoute}>
        <LegacyChat botId={BOT_ID} title="Steuerjahr 2020" />
      </NavigationProvider>,
    );
    return posted;
  }

  it('answers with the request’s responseId and then draws question and answer once', async () => {
    const posted = await openLegacy([question]);
    await press(await screen.findByRole('button', { name: 'Ja, stimmt' }, { timeout: 3000 }));
    await screen.findByText('Danke!', {}, { timeout: 3000 });
    expect(posted).toEqual([
      expect.objectContaining({
        response: { id: 'r1', value: 'accepted' },
        message: { type: 'batch', reaction: 'accepted' },
      }),
    ]);
    expect(screen.getAllByText('Wir haben 2 Belege übernommen.')).toHaveLength(1);
    expect(screen.getByRole('img', { name: 'Deine Antwort: Ja, stimmt' })).toBeTruthy();
  });
});

describe('the flying decision', () => {
  it('holds new messages back while it flies, and lets them go when it lands or is gone', async () => {
    let land!: () => void;
    const cancel = vi.fn();
    const animate = Element.prototype.animate;
    vi.spyOn(Element.prototype, 'getBoundingClientRect').mockReturnValue(new DOMRect(0, 0, 32, 32));
    Element.prototype.animate = vi.fn(
      () => ({ finished: new Promise<void>((resolve) => (land = resolve)), cancel }) as never,
    );
    const from = new DOMRect(100, 400, 48, 48);
    const view = render(<DecisionMark decision="accepted" label="Ja" flyFrom={from} />);
    expect(Element.prototype.animate).toHaveBeenCalledWith(
      [{ transform: 'translate(100px, 400px) scale(1.5)' }, { transform: 'none' }],
      expect.anything(),
    );
    expect(isMessageAnimationPaused()).toBe(true);
    await act(async () => land());
    expect(isMessageAnimationPaused()).toBe(false);

    view.rerender(<DecisionMark decision="accepted" label="Ja" flyFrom={new DOMRect(0, 100, 48, 48)} />);
    expect(isMessageAnimationPaused()).toBe(true);
    view.unmount();
    expect(isMessageAnimationPaused()).toBe(false);
    expect(cancel).toHaveBeenCalled();
    vi.restoreAllMocks();
    Element.prototype.animate = animate;
  });
});
