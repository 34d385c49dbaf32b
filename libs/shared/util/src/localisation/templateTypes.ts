// Compile-time reading of a template's placeholders, so a call with missing or mistyped values
// fails the type check. The German copy is the reference for the parameter types.
import type { DateInput, FormatterName } from './formatters';

type DeclaredType<T extends string> = T extends 'string'
  ? string
  : T extends 'number'
    ? number
    : T extends 'date'
      ? DateInput
      : string | number;

type FormatterInput<F extends string> = F extends FormatterName
  ? Parameters<(typeof import('./formatters'))['formatters'][F]>[0]
  : never;

type Placeholder<Body extends string> = Body extends `${infer Name}|${infer Formatter}`
  ? { name: Name; type: FormatterInput<Formatter> }
  : Body extends `${infer Name}:${infer Declared}`
    ? { name: Name; type: DeclaredType<Declared> }
    : { name: Body; type: string | number };

/** Every "{…}" of a template except the plural forms "{{…}}". */
export type Placeholders<S extends string> = S extends `${string}{${infer Body}}${infer Rest}`
  ? Body extends `{${string}`
    ? Placeholders<Rest extends `}${infer After}` ? After : Rest>
    : Placeholder<Body> | Placeholders<Rest>
  : never;

type Named<P extends { name: string; type: unknown }> = { [X in P as X['name']]: X['type'] };

export type PositionalValue = string | number | Date;

/** The function a catalogue entry becomes. */
export type TemplateFunction<S extends string> = string extends S
  ? (...values: unknown[]) => string
  : [Placeholders<S>] extends [never]
    ? () => string
    : [Extract<Placeholders<S>, { name: `${number}` }>] extends [never]
      ? (values: Named<Placeholders<S>>) => string
      : (...values: PositionalValue[]) => string;
