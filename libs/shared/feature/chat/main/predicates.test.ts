import { describe, expect, it } from 'vitest';
import type { BotRequest } from '@quorvanta/api';
import {
  addressLine,
  addressSuggestionText,
  isReactionsAnswer,
  isUserMessage,
  isVisibleMessage,
  noReactionFilter,
} from './predicates';
import type { Message, MessageOfTask, OnlyMessage } from '@quorvanta/api';

const legacy = (from: string, fields: Partial<Message> = {}): Message => ({
  id: 'm',
  botId: 'b',
  timestamp: '',
  from,
  to: '',
  ...fields,
});
const task = (role: 'user' | 'bot', fields: Partial<MessageOfTask> = {}): MessageOfTask => ({
  id: 'm',
  timestamp: '',
  role,
  ...fields,
});
const request = (fields: Partial<BotRequest>): BotRequest => ({ type: 'text', ...fields });

describe('who wrote a message', () => {
  it.each([
    ['legacy, from the signed-in user', legacy('u1'), 'u1', true],
    ['legacy, from another sender', legacy('bot-7'), 'u1', false],
    ['legacy, with an empty sender', legacy(''), 'u1', false],
    ['legacy, nobody signed in', legacy(''), '', false],
    ['task message of the user', task('user'), undefined, true],
    ['task message of the bot', task('bot'), 'u1', false],
  ])('%s', (_, message, userId, expected) => {
    expect(isUserMessage(message, userId)).toBe(expected);
  });
});

describe('message kinds', () => {
  const content = (fields: Partial<OnlyMessage>): OnlyMessage => ({ type: 'text', ...fields });
  it.each([
    ['content with a type', task('bot', { message: content({}) }), true],
    ['content with an empty type', task('bot', { message: content({ type: '' }) }), false],
    ['no content', task('bot'), false],
  ])('visible: %s', (_, message, expected) => {
    expect(isVisibleMessage(message)).toBe(expected);
  });

  // prettier-ignore
  it.each([
    ['an ordinary question', task('bot', { request: request({ type: 'multipleChoice' }) }), true],
    ['a reaction question', task('bot', { request: request({ type: 'multipleChoice', multipleChoiceType: 'reaction' }) }), false],
    ['a batch question', task('bot', { request: request({ type: 'batch' }) }), false],
    ['a batch answer', task('user', { response: { value: 'accepted' }, message: content({ type: 'batch' }) }), false],
    ['a batch-typed message that is not an answer', task('bot', { message: content({ type: 'batch' }) }), true],
  ])('no-reaction filter: %s', (_, message, expected) => {
    expect(noReactionFilter(message)).toBe(expected);
  });

  it('tells reactions answers by their document type', () => {
    expect(
      isReactionsAnswer(
        task('user', { response: { value: 'accepted' }, message: content({ vastDocumentType: 'lsb' }) }),
      ),
    ).toBe(true);
    expect(isReactionsAnswer(task('bot', { message: content({ vastDocumentType: 'lsb' }) }))).toBe(false);
  });
});

describe('address texts', () => {
  it.each([
    [
      { street: 'Hauptstr.', number: '5', numberAddition: 'a', supplement: 'Hinterhaus', zip: '10115', city: 'Berlin' },
      'Hauptstr. 5a Hinterhaus, 10115 Berlin',
    ],
    [{ street: 'Am Markt', zip: '01067', city: 'Dresden' }, 'Am Markt, 01067 Dresden'],
  ])('%o', (address, expected) => {
    expect(addressLine(address)).toBe(expected);
  });

  it('adds the long country name to suggestions', () => {
    const address = { street: 'Ring', number: '1', zip: '1010', city: 'Wien', countryLong: 'Österreich' };
    expect(addressSuggestionText(address)).toBe('Ring 1, 1010 Wien, Österreich');
    expect(addressSuggestionText({ ...address, countryLong: undefined })).toBe('Ring 1, 1010 Wien');
  });
});
