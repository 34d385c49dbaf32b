import { expect, it } from 'vitest';
import { chatRouteParameter } from './chatRouteParameter';

it.each([
  { bot: { id: 'b1', year: 2023 }, debug: false, expected: '2023' },
  { bot: { id: 'b1', year: null }, debug: false, expected: 'b1' },
  { bot: { id: 'b1' }, debug: false, expected: 'b1' },
  { bot: { id: 'b1', year: 2023 }, debug: true, expected: 'b1' },
])('names $bot with debug $debug as $expected', ({ bot, debug, expected }) => {
  expect(chatRouteParameter(bot, debug)).toBe(expected);
});
