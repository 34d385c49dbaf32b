import { describe, expectTypeOf, it } from 'vitest';
import type { DateInput } from './formatters';
import type { PositionalValue, TemplateFunction } from './templateTypes';

// Checked by the type check; the run itself only confirms the file loads.
describe('template function types', () => {
  it('derive the values a call must pass from the German template', () => {
    expectTypeOf<TemplateFunction<'Keine Verbindung'>>().toEqualTypeOf<() => string>();
    expectTypeOf<TemplateFunction<'Hallo {name:string}, {count:number} Tag{{e}}'>>().parameters.toEqualTypeOf<
      [{ name: string; count: number }]
    >();
    expectTypeOf<TemplateFunction<'Erklärung {year|plusOne}'>>().parameters.toEqualTypeOf<
      [{ year: string | number }]
    >();
    expectTypeOf<TemplateFunction<'am {day|formattedDate}'>>().parameters.toEqualTypeOf<[{ day: DateInput }]>();
    expectTypeOf<TemplateFunction<'{who} {{füge|wähle}}'>>().parameters.toEqualTypeOf<[{ who: string | number }]>();
    expectTypeOf<TemplateFunction<'{0|diffInDays} Tag{{e}}'>>().parameters.toEqualTypeOf<PositionalValue[]>();
  });
});
