// @vitest-environment jsdom
// Each answer widget in a store whose open task question it answers: what the field shows as the user
// types, what is sent, and the error that keeps a wrong answer from being sent.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { fakeBackEnd, installClient, json } from '@quorvanta/api/testing/fakeBackEnd';
import type { BotRequest } from '@quorvanta/feature/chat';
import { createRootStore } from '@quorvanta/feature/store';
import { yearsActions } from '@quorvanta/feature/years';
import { buildTranslation, setLanguageProvider, setLocale, setStore } from '@quorvanta/util';
import { TextAnswer } from './TextAnswer';
import { DateAnswer } from './DateAnswer';
import { ChoiceButtons } from './ChoiceButtons';
import { MultiSelectAnswer } from './MultiSelectAnswer';
import { DocumentAnswer } from './DocumentAnswer';
import { FreeTextAnswer } from './FreeTextAnswer';

let posted: unknown[];
let uploads: number;

async function openQuestion(request: BotRequest) {
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  const translation = buildTranslation('de');
  setLanguageProvider({ getTranslations: () => translation.botLibrary, getLanguage: () => 'de' });
  posted = [];
  uploads = 0;
  fakeBackEnd((r) => {
    if (r.method === 'POST' && r.path.startsWith('documents')) return json(200, { id: 40 + ++uploads });
    if (r.method === 'POST') posted.push(JSON.parse(String(r.body)).message.response.value);
    const messages = [{ id: 'q', timestamp: '', role: 'bot', message: { type: 'text', text: '?' }, request }];
    return json(200, { messages: r.method === 'GET' ? messages : [], refund: 0, progress: 0 });
  });
  const store = createRootStore();
  setStore(store);
  store.dispatch(yearsActions.updateTaskContext({ yearId: 'y1', taskId: 't1' }));
  await store.dispatch(yearsActions.fetchTaskMessages({ yearId: 'y1', taskId: 't1' }));
  return { ...request, messageId: 'q' };
}

const sent = () => expect.poll(() => posted, { timeout: 2000 });

beforeEach(() => setLocale('de'));
afterEach(cleanup);

describe('text and number answers', () => {
  it.each<[string, BotRequest, string, string, unknown]>([
    [
      'an IBAN grouped as typed',
      { type: 'text', format: 'iban' },
      'de89370400440532013000',
      'DE89 3704 0044 0532 0130 00',
      'DE89370400440532013000',
    ],
    ['a number in German notation', { type: 'number', decimals: 2, unit: '€' }, '1234,5', '1.234,5', 1234.5],
    ['a postcode', { type: 'text', format: 'zip' }, '10115', '10115', '10115'],
  ])('%s', async (_, request, typed, shown, value) => {
    const open = await openQuestion(request);
    render(<TextAnswer request={open} />);
    const field = screen.getByLabelText<HTMLInputElement>('Deine Antwort');
    fireEvent.change(field, { target: { value: typed, selectionStart: typed.length } });
    expect(field.value).toBe(shown);
    await act(async () => void fireEvent.submit(field.closest('form')!));
    await sent().toEqual([value]);
  });

  it.each<[string, BotRequest, string, string]>([
    ['an empty answer', { type: 'text' }, '', 'Fülle bitte das Feld aus'],
    ['a wrong e-mail address', { type: 'text', format: 'email' }, 'ada@', 'Keine valide E-Mail-Adresse'],
    ['a wrong IBAN', { type: 'text', format: 'iban' }, 'DE00123', 'Keine valide IBAN'],
  ])('shows the error of %s after the first attempt and sends nothing', async (_, request, typed, error) => {
    const open = await openQuestion(request);
    render(<TextAnswer request={open} />);
    const field = screen.getByLabelText<HTMLInputElement>('Deine Antwort');
    fireEvent.change(field, { target: { value: typed } });
    expect(screen.queryByRole('alert')).toBeNull();
    await act(async () => void fireEvent.submit(field.closest('form')!));
    expect(screen.getByRole('alert').textContent).toBe(error);
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(posted).toEqual([]);
  });
});

describe('date answers', () => {
  const parts = () => screen.getAllByRole<HTMLInputElement>('textbox');

  it('moves on as the components fill and sends the date', async () => {
    const open = await openQuestion({ type: 'date', format: 'DD.MM.YYYY' });
    render(<DateAnswer request={open} />);
    const [day, month, year] = parts();
    fireEvent.change(day, { target: { value: '4' } });
    // A day starting with 4 cannot have a second digit.
    expect(document.activeElement).toBe(month);
    fireEvent.blur(day);
    expect(day.value).toBe('04');
    fireEvent.change(month, { target: { value: '1' } });
    expect(document.activeElement).toBe(month);
    fireEvent.change(month, { target: { value: '11' } });
    expect(document.activeElement).toBe(year);
    fireEvent.change(year, { target: { value: '1988' } });
    await act(async () => void fireEvent.submit(day.closest('form')!));
    await sent().toEqual(['04.11.1988']);
  });

  it.each([
    ['day 31 and month 4 clears the month', ['31', '04', ''], ['31', '', '']],
    ['29 February 2023 clears the year', ['29', '02', '2023'], ['29', '02', '']],
    ['29 February 2024 stays', ['29', '02', '2024'], ['29', '02', '2024']],
  ])('%s', async (_, typed, kept) => {
    const open = await openQuestion({ type: 'date', format: 'DD.MM.YYYY' });
    render(<DateAnswer request={open} />);
    parts().forEach((field, i) => fireEvent.change(field, { target: { value: typed[i] } }));
    expect(parts().map((field) => field.value)).toEqual(kept);
  });

  it('opens the calendar at the tax year within the question’s bounds', async () => {
    const open = await openQuestion({
      type: 'date',
      format: 'DD.MM.YYYY',
      minimum: '01.01.1900',
      maximum: '31.12.2011',
    });
    render(<DateAnswer request={open} />);
    fireEvent.click(screen.getByRole('button', { name: 'Kalender öffnen' }));
    fireEvent.click(screen.getByRole('button', { name: '14' }));
    fireEvent.click(screen.getByRole('button', { name: 'März' }));
    const years = screen.getAllByRole('button').filter((b) => /^\d{4}$/.test(b.textContent ?? ''));
    expect(years[0].textContent).toBe('2011');
    expect(years.at(-1)?.textContent).toBe('1900');
    fireEvent.click(screen.getByRole('button', { name: '1988' }));
    expect(parts().map((field) => field.value)).toEqual(['14', '03', '1988']);
  });
});

describe('choices', () => {
  const options = [
    { text: 'Ledig', value: 'single' },
    { text: 'Verheiratet', value: 'married' },
    { text: 'Verwitwet', value: 'widowed' },
  ];

  it.each([
    ['mod+2 presses the second option', '2', 'married'],
    ['mod+0 presses the last option', '0', 'widowed'],
  ])('%s', async (_, key, value) => {
    const open = await openQuestion({ type: 'multipleChoice', options });
    render(<ChoiceButtons request={open} label="Familienstand" />);
    fireEvent.keyDown(window, { key, ctrlKey: true });
    await sent().toEqual([value]);
  });

  it('moves the focus round the options with the arrow keys', async () => {
    const open = await openQuestion({ type: 'multipleChoice', options });
    render(<ChoiceButtons request={open} label="Familienstand" />);
    const group = screen.getByRole('group');
    const buttons = screen.getAllByRole('button');
    expect(document.activeElement).toBe(buttons[0]);
    fireEvent.keyDown(group, { key: 'ArrowUp' });
    expect(document.activeElement).toBe(buttons[2]);
    fireEvent.keyDown(group, { key: 'ArrowDown' });
    expect(document.activeElement).toBe(buttons[0]);
  });

  it('sends the "none of these" option of a multiple selection when nothing is chosen', async () => {
    const open = await openQuestion({
      type: 'multiSelect',
      options: [
        { text: 'Miete', value: 'rent' },
        { text: 'Nichts davon', value: 'none', emptyChoice: true },
      ],
    });
    render(<MultiSelectAnswer request={open} label="Ausgaben" />);
    const send = screen.getByRole('button', { name: 'Nichts davon' });
    fireEvent.click(send);
    await sent().toEqual([['none']]);
  });

  it('sends the chosen options of a multiple selection', async () => {
    const open = await openQuestion({
      type: 'multiSelect',
      options: [
        { text: 'Miete', value: 'rent' },
        { text: 'Umzug', value: 'move' },
        { text: 'Nichts davon', value: 'none', emptyChoice: true },
      ],
    });
    render(<MultiSelectAnswer request={open} label="Ausgaben" />);
    fireEvent.click(screen.getByRole('button', { name: 'Umzug' }));
    fireEvent.click(screen.getByRole('button', { name: 'Miete' }));
    fireEvent.click(screen.getByRole('button', { name: 'Weiter' }));
    await sent().toEqual([['move', 'rent']]);
  });
});

describe('documents and free answers', () => {
  it('uploads picked documents and answers with their ids', async () => {
    const open = await openQuestion({ type: 'document' });
    const { container } = render(<DocumentAnswer request={open} />);
    const picker = container.querySelector<HTMLInputElement>('input[type="file"]')!;
    const files = [
      new File(['a'], 'lohn.pdf', { type: 'application/pdf' }),
      new File(['b'], 'foto.jpg', { type: 'image/jpeg' }),
    ];
    await act(async () => void fireEvent.change(picker, { target: { files } }));
    await screen.findByText(/foto\.jpg/);
    await act(async () => void fireEvent.submit(picker.closest('form')!));
    await sent().toEqual([{ documentIds: [41, 42] }]);
  });

  it('does not send a document answer without a document unless it is optional', async () => {
    const open = await openQuestion({ type: 'document' });
    const { container } = render(<DocumentAnswer request={open} />);
    await act(async () => void fireEvent.submit(container.querySelector('form')!));
    expect(screen.getByRole('alert')).toBeTruthy();
    expect(posted).toEqual([]);
  });

  it('sends a free answer with mod+Enter', async () => {
    const open = await openQuestion({ type: 'chat' });
    render(<FreeTextAnswer request={open} />);
    const field = screen.getByLabelText('Deine Antwort');
    fireEvent.change(field, { target: { value: 'Ich war im Ausland.' } });
    await act(async () => void fireEvent.keyDown(field, { key: 'Enter', ctrlKey: true }));
    await sent().toEqual([{ text: 'Ich war im Ausland.', documentIds: [] }]);
  });
});
