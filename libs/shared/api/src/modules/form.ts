// A form of amounts: one number per line id, static lines carrying their fixed value.
import { property, serial } from './pipeline/decorators';
import { createPipeline } from './pipeline/pipeline';
import { serverCheck } from './pipeline/serverCheck';
import { texts } from './pipeline/texts';
import type { ValidationPipelineGenerator } from './pipeline/types';
import type { Line } from './requests';
import { numberParser } from './number';

export type LineKind = 'single' | 'multi' | 'sub';

export interface FlatLine extends Line {
  kind: LineKind;
}

export interface ParsedForm {
  raw: Record<string, string | number>;
  submit: Record<string, string | number>;
}

const FORM_DECIMALS = 2;

/** A line with sub-lines is followed by them, so that every amount has its own row. */
export function flattenLines(lines: readonly Line[] = []): FlatLine[] {
  return lines.flatMap((line): FlatLine[] =>
    line.subLines
      ? [{ ...line, kind: 'multi' }, ...line.subLines.map((subLine): FlatLine => ({ ...subLine, kind: 'sub' }))]
      : [{ ...line, kind: 'single' }],
  );
}

const isStatic = (line: Line | undefined) => line?.type === 'static';

export const form: ValidationPipelineGenerator = (request, context) => {
  const lines = new Map(flattenLines(request.lines).map((line) => [line.id, line]));
  const parseAmount = numberParser(FORM_DECIMALS);

  const parse = (input: Record<string, string | number> | null | undefined): ParsedForm => {
    const parsed: ParsedForm = { raw: {}, submit: {} };
    for (const [id, line] of lines) {
      if (isStatic(line)) {
        if (line.value !== undefined) {
          parsed.raw[id] = line.value;
          parsed.submit[id] = line.value;
        }
        continue;
      }
      if (!input || !(id in input)) continue;
      const { raw, submit } = parseAmount(input[id]);
      parsed.raw[id] = raw;
      if (submit !== undefined) parsed.submit[id] = submit;
    }
    return parsed;
  };

  const hasAnswer = (submit: ParsedForm['submit']) =>
    Object.keys(submit).some((id) => !isStatic(lines.get(id))) ? undefined : texts().requiredField();

  return createPipeline()
    .parse(parse)
    .format(property('raw'))
    .submit(property('submit'))
    .validate(
      serial(
        property('submit', hasAnswer),
        request.checkType &&
          !context.ignoreAsyncValidation &&
          property('submit', serverCheck({ type: request.checkType })),
      ),
    );
};
