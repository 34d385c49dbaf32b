import { beforeAll, describe, expect, it } from 'vitest';
import type { BotRequest, Message, MessageOfTask, OnlyMessage } from '@quorvanta/api';
import { installTexts } from '@quorvanta/api/modules/testTexts';
import {
  answerContent,
  buildLegacyAnswer,
  buildTaskAnswer,
  cleanLegacyValue,
  decodeDisplayText,
  displayText,
  encodeDisplayText,
  isValueOfRequestShape,
  responseValue,
} from './answers';

beforeAll(() => void installTexts('de'));

const choices: BotRequest = {
  type: 'multiSelect',
  options: [
    { text: 'Miete', value: 'rent' },
    { text: 'Umzug', value: 'move' },
  ],
};

describe('the answer as shown and as sent', () => {
  it.each<[string, BotRequest, unknown, string | undefined, unknown]>([
    ['a number with decimals and unit', { type: 'number', decimals: 2, unit: '€' }, '1.234,5', '1.234,50 €', 1234.5],
    ['a number without decimals shows at most three', { type: 'number' }, 3.14159, '3,142', 3.14159],
    ['an unreadable number counts as 0', { type: 'number' }, 'abc', '0', 0],
    ['one choice of a multi-select', choices, ['Miete'], 'Miete', ['rent']],
    ['two choices of a multi-select', choices, ['Miete', 'Umzug'], '- Miete\n- Umzug', ['rent', 'move']],
    [
      'a choice found by its text',
      { type: 'multipleChoice', options: [{ text: 'Ledig', value: 'single' }] },
      'Ledig',
      'Ledig',
      'single',
    ],
    ['a choice no option matches is sent as it is', { type: 'multipleChoice', options: [] }, 'Sonst', 'Sonst', 'Sonst'],
    [
      'a yes/no answer',
      { type: 'yesNo', yes: { text: 'Ja', value: true }, no: { text: 'Nein', value: false } },
      'Nein',
      'Nein',
      false,
    ],
    [
      'a time span',
      { type: 'timespan' },
      { from: '01.01.2024', to: '31.12.2024' },
      'vom 01.01.2024 bis 31.12.2024',
      { from: '01.01.2024', to: '31.12.2024' },
    ],
    ['a search answer', { type: 'autocomplete' }, { value: 'job-7', valueText: 'Lehrerin' }, 'Lehrerin', 'job-7'],
    [
      'an IBAN',
      { type: 'text', format: 'iban' },
      'de89 3704 0044 0532 0130 00',
      'DE89 3704 0044 0532 0130 00',
      'DE89370400440532013000',
    ],
    [
      'a social-insurance number',
      { type: 'text', format: 'socialNumber' },
      '65170839j003',
      '65 170839 J 00 3',
      '65170839J003',
    ],
    ['a plain text', { type: 'text' }, 'Lehrerin', 'Lehrerin', 'Lehrerin'],
    [
      'an address has no display text',
      { type: 'address' },
      { address: { street: 'Hauptstr.' } },
      undefined,
      { street: 'Hauptstr.' },
    ],
  ])('%s', (_, request, value, shown, sent) => {
    expect(displayText(request, value)).toBe(shown);
    expect(responseValue(request, value)).toEqual(sent);
  });
});

describe('the content of an answer', () => {
  const question = (content: Partial<OnlyMessage> = {}): OnlyMessage => ({ type: 'text', ...content });

  it.each<[string, BotRequest, unknown, Partial<OnlyMessage>]>([
    [
      'uploaded documents are a gallery',
      { type: 'document' },
      { documentIds: [4, 5] },
      { type: 'gallery', documentIds: [4, 5] },
    ],
    [
      'no documents',
      { type: 'document', optional: true },
      { documentIds: [] },
      { type: 'text', text: 'Keine Dokumente hochgeladen' },
    ],
    [
      'a chat answer of two documents and no text',
      { type: 'chat' },
      { documentIds: [1, 2] },
      { type: 'text', text: '2 Dokumente hochgeladen' },
    ],
    [
      'a chat answer of one document',
      { type: 'chat' },
      { documentIds: [1] },
      { type: 'text', text: '1 Dokument hochgeladen' },
    ],
    [
      'a chat answer with text is encoded',
      { type: 'chat' },
      { text: 'a <b>' },
      { type: 'text', text: 'a #x003C;b#x003E;' },
    ],
    ['a text with braces is encoded', { type: 'text' }, '{x}', { type: 'text', text: '#x007B;x#x007D;' }],
    ['a batch reaction is its value', { type: 'batch' }, 'accepted', { type: 'batch', reaction: 'accepted' }],
  ])('%s', (_, request, value, expected) => {
    expect(answerContent(request, question(), value)).toMatchObject(expected);
  });

  it('takes a reaction to pre-filled data from whether the chosen option was preselected', () => {
    const request: BotRequest = {
      type: 'multipleChoice',
      options: [
        { text: 'Stimmt', value: 'ok', preselected: true },
        { text: 'Stimmt nicht', value: 'no' },
      ],
    };
    const asked = question({ vastData: { headline: 'Lohn', rows: [] }, vastDocumentType: 'lstb', partner: true });
    expect(answerContent(request, asked, 'Stimmt')).toMatchObject({
      reaction: 'accepted',
      vastDocumentType: 'lstb',
      partner: true,
    });
    expect(answerContent(request, asked, 'Stimmt nicht').reaction).toBe('denied');
  });

  it('writes a form row for every line and sub-line, amounts in euros', () => {
    const request: BotRequest = {
      type: 'form',
      formHeader: 'Lohnsteuerbescheinigung',
      lines: [
        { id: 'gross', prefix: '3.', title: 'Bruttoarbeitslohn', subLines: [{ id: 'bonus', title: 'davon Bonus' }] },
        { id: 'note', type: 'static', title: 'Hinweis', value: 'fest' },
        { id: 'tax', title: 'Lohnsteuer' },
      ],
    };
    expect(answerContent(request, question(), { gross: 41234.5, bonus: '' }).form).toEqual({
      header: 'Lohnsteuerbescheinigung',
      subTitle: '',
      title: '',
      values: [
        { prefix: '3.', label: 'Bruttoarbeitslohn', shortLabel: undefined, value: '41.234,50 €' },
        { prefix: undefined, label: 'davon Bonus', shortLabel: undefined, value: '' },
        { prefix: undefined, label: 'Hinweis', shortLabel: undefined, value: 'fest' },
        { prefix: undefined, label: 'Lohnsteuer', shortLabel: undefined, value: '' },
      ],
    });
  });
});

describe('the shape check before sending', () => {
  it.each<[BotRequest['type'], unknown, boolean]>([
    ['timespan', { from: '01.01.2024', to: '02.01.2024' }, true],
    ['timespan', { from: '01.01.2024' }, false],
    ['number', 12, true],
    ['number', ' 1.234,5 ', true],
    ['number', '12a', false],
    ['number', Number.NaN, false],
    ['form', { gross: 1 }, true],
    ['form', [1], false],
    ['autocomplete', { value: 'x' }, true],
    ['autocomplete', { value: '' }, false],
    ['multipleChoice', '', false],
    ['text', 'x', true],
    ['text', 5, false],
    ['address', null, true],
  ])('%s with %j: %s', (type, value, accepted) => {
    expect(isValueOfRequestShape(type, value)).toBe(accepted);
  });
});

describe('the user message built from an answer', () => {
  it('answers a task message by role, copying the node of the question', () => {
    const question: MessageOfTask = {
      id: 'q',
      timestamp: '',
      role: 'bot',
      nodeId: 'n1',
      message: { type: 'text', text: '?' },
    };
    const answer = buildTaskAnswer(question, { type: 'number', unit: '€' }, '12');
    expect(answer).toMatchObject({
      role: 'user',
      nodeId: 'n1',
      message: { type: 'number', text: '12 €' },
      response: { value: 12 },
    });
    expect(answer.id).toMatch(/^[0-9a-f-]{36}$/);
  });

  it('answers a legacy message to its sender, echoing the responseId, cleaned, marked NEW in edit mode', () => {
    const question: Message = {
      id: 'q',
      botId: 'b1',
      version: 3,
      sectionId: 's1',
      timestamp: '',
      from: 'bot',
      to: 'u1',
      message: { type: 'text' },
    };
    const answer = buildLegacyAnswer(question, { type: 'text', responseId: 'r9' }, ' Straße 😀 ', true);
    expect(answer).toMatchObject({
      from: 'u1',
      to: 'bot',
      botId: 'b1',
      version: 3,
      sectionId: 's1',
      editState: 2,
      response: { id: 'r9', value: 'Straße _' },
    });
  });

  it('keeps the texts of legacy choice answers as they are', () => {
    const question: Message = { id: 'q', botId: 'b1', timestamp: '', from: 'bot', to: 'u1' };
    const answer = buildLegacyAnswer(
      question,
      { type: 'multipleChoice', responseId: 'r', options: [] },
      'Ja 😀',
      false,
    );
    expect(answer.response?.value).toBe('Ja 😀');
    expect(answer.editState).toBeUndefined();
  });

  it('cleans texts at any depth of a legacy value', () => {
    expect(cleanLegacyValue({ a: ['x\u0007', { b: ' €ok ' }], n: 4 })).toEqual({ a: ['x_', { b: '€ok' }], n: 4 });
  });

  it('turns encoded characters back for display', () => {
    expect(decodeDisplayText(encodeDisplayText('<a>{b}'))).toBe('<a>{b}');
  });
});
