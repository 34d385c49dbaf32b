// A time span: two dates, each with its own pattern, the start not after the end.
import { isAfter } from 'date-fns';
import { property, serial } from './pipeline/decorators';
import { createPipeline } from './pipeline/pipeline';
import { serverCheck } from './pipeline/serverCheck';
import { botText, texts } from './pipeline/texts';
import type { ValidationPipelineGenerator } from './pipeline/types';
import { dateParser, dateValidator, localDateLetters, type ParsedDate } from './date';

export interface ParsedTimespan {
  from: ParsedDate;
  to: ParsedDate;
  submit: { from?: string; to?: string };
}

interface TypedTimespan {
  from?: string;
  to?: string;
}

export const timespan: ValidationPipelineGenerator = (request, context) => {
  const parseFrom = dateParser(request.from?.format, context);
  const parseTo = dateParser(request.to?.format, context);
  const parse = (input: TypedTimespan | null | undefined): ParsedTimespan => {
    const from = parseFrom(input?.from || '');
    const to = parseTo(input?.to || '');
    return { from, to, submit: { from: from.submit, to: to.submit } };
  };
  return createPipeline()
    .parse(parse)
    .format(({ from, to }: ParsedTimespan) => ({
      from: localDateLetters(from.formatted),
      to: localDateLetters(to.formatted),
    }))
    .submit(property('submit'))
    .validate(
      serial(
        property(
          'from',
          dateValidator({ format: request.from?.format }, context, {
            invalid: botText('invalidStartDate'),
            incomplete: botText('requiredStartDate'),
          }),
        ),
        property(
          'to',
          dateValidator({ format: request.to?.format }, context, {
            invalid: botText('invalidEndDate'),
            incomplete: botText('requiredEndDate'),
          }),
        ),
        ({ from, to }: ParsedTimespan) =>
          from.date && to.date && isAfter(from.date, to.date)
            ? texts().theBeginningOfTheTimespanStartsBeforeTheEnd()
            : undefined,
        request.checkType && property('submit', serverCheck({ type: request.checkType })),
      ),
    );
};
