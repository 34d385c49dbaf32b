import { describe, expect, it } from 'vitest';
import { subDays } from 'date-fns';
import { renderTemplate } from './template';
import { formatters } from './formatters';

const daysAgo = (days: number) => subDays(new Date(), days);

describe('templates', () => {
  it.each([
    ['named value', 'Hallo {name}!', { name: 'Anna' }, 'Hallo Anna!'],
    ['positional value', '{0} von {1}', { 0: 3, 1: 7 }, '3 von 7'],
    [
      'typed placeholder',
      'Steuerjahr {year:number} für {name:string}',
      { year: 2024, name: 'Ben' },
      'Steuerjahr 2024 für Ben',
    ],
    ['formatter plusOne on a text', 'Erklärung {year|plusOne}', { year: '2023' }, 'Erklärung 2024'],
    ['formatter formattedDate', 'am {day|formattedDate}', { day: new Date(2024, 1, 9) }, 'am 09.02.2024'],
    ['suffix plural, one', '{count} Tag{{e}}', { count: 1 }, '1 Tag'],
    ['suffix plural, several', '{count} Tag{{e}}', { count: 3 }, '3 Tage'],
    ['suffix plural, none', '{count} Tag{{e}}', { count: 0 }, '0 Tage'],
    ['two forms, one', 'Bitte {{füge|wähle}} {count} Beleg{{e}} hinzu', { count: 1 }, 'Bitte füge 1 Beleg hinzu'],
    ['two forms, several', '{count} Datei{{|en}} {{wurde|wurden}} geladen', { count: 2 }, '2 Dateien wurden geladen'],
    ['three forms, zero', '{n} {{keine Aufgabe|eine Aufgabe|mehrere Aufgaben}}', { n: 0 }, '0 keine Aufgabe'],
    ['three forms, one', '{n} {{keine Aufgabe|eine Aufgabe|mehrere Aufgaben}}', { n: 1 }, '1 eine Aufgabe'],
    ['three forms, many', '{n} {{keine Aufgabe|eine Aufgabe|mehrere Aufgaben}}', { n: 5 }, '5 mehrere Aufgaben'],
    ['count is the last number before the form', '{a} von {b} Aufgabe{{n}}', { a: 5, b: 1 }, '5 von 1 Aufgabe'],
    ['form before any number takes the next one', '{{Ist|Sind}} {n} offen', { n: 2 }, 'Sind 2 offen'],
    ['numeric text counts', '{n} Tag{{e}}', { n: '1' }, '1 Tag'],
    ['missing value inserts nothing', 'Hallo {name}', {}, 'Hallo '],
  ])('%s', (_case, template, values, expected) => {
    expect(renderTemplate(template, values)).toBe(expected);
  });

  it.each([
    [1, '1 Tag'],
    [3, '3 Tage'],
  ])('"{0|diffInDays} Tag{{e}}" reads %s days ago as "%s"', (days, expected) => {
    expect(renderTemplate('{0|diffInDays} Tag{{e}}', { 0: daysAgo(days) })).toBe(expected);
  });

  it('rejects a template naming an unknown formatter', () => {
    expect(() => renderTemplate('{x|shout}', { x: 1 })).toThrow('Unknown formatter "shout"');
  });
});

describe('formatters', () => {
  it('counts days between noons, so times of day and daylight-saving changes do not shift the count', () => {
    const today = new Date(2024, 2, 31, 0, 30); // the night the clocks go forward in Germany
    expect(formatters.diffInDays(new Date(2024, 2, 30, 23, 50), today)).toBe(1);
    expect(formatters.diffInDays(new Date(2024, 2, 28, 1, 0), today)).toBe(3);
    expect(formatters.diffInDays(new Date(2024, 3, 2, 9, 0), today)).toBe(-2);
    expect(formatters.diffInDays('2024-03-21', today)).toBe(10);
  });

  it('writes dates as DD.MM.YYYY and an unreadable date as nothing', () => {
    expect(formatters.formattedDate('2023-12-01')).toBe('01.12.2023');
    expect(formatters.formattedDate('kein Datum')).toBe('');
  });
});
