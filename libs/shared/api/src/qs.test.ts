import { describe, expect, it } from 'vitest';
import { appendQuery, qs, snakeCase } from './qs';

describe('qs', () => {
  it.each([
    [
      'snake-case keys in alphabetical order',
      { limitBefore: 20, botId: 'b1', messageId: 'm' },
      'bot_id=b1&limit_before=20&message_id=m',
    ],
    ['undefined entries left out', { a: undefined, b: 1 }, 'b=1'],
    ['null as the bare key', { confirm: null, a: 'x' }, 'a=x&confirm'],
    ['booleans as text', { final: false, deeplink: true }, 'deeplink=true&final=false'],
    ['lists as the key repeated', { include: ['a', 'b c'] }, 'include=a&include=b%20c'],
    ['an empty list as nothing', { include: [], b: 1 }, 'b=1'],
    ['strict encoding of values', { q: "a!b'c(d)e*f ~-._" }, 'q=a%21b%27c%28d%29e%2Af%20~-._'],
    ['reserved characters and umlauts', { q: 'ä&=?/#+' }, 'q=%C3%A4%26%3D%3F%2F%23%2B'],
    ['keys already in snake case unchanged', { auth_method: '20231016' }, 'auth_method=20231016'],
    ['nothing to send', {}, ''],
  ])('%s', (_case, record, expected) => {
    expect(qs(record)).toBe(expected);
  });

  it('sends keys as given when asked to', () => {
    expect(qs({ newEmail: 'x', acknowledge: true }, { keepKeys: true })).toBe('acknowledge=true&newEmail=x');
  });

  it.each([
    ['botId', 'bot_id'],
    ['limitBefore', 'limit_before'],
    ['includeEditFlag', 'include_edit_flag'],
    ['phoneNo', 'phone_no'],
    ['auth_method', 'auth_method'],
    ['FCMToken', 'fcm_token'],
    ['idNr', 'id_nr'],
    ['year', 'year'],
    ['v2Id', 'v2_id'],
  ])('snake case of %s is %s', (key, expected) => {
    expect(snakeCase(key)).toBe(expected);
  });

  it.each([
    ['no query yet', 'bots', 'bots?x=1'],
    ['a trailing "?"', 'bots?', 'bots?x=1'],
    ['a query', 'bots?a=b', 'bots?a=b&x=1'],
  ])('appends after %s', (_case, address, expected) => {
    expect(appendQuery(address, 'x=1')).toBe(expected);
  });
});
