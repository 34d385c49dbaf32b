// Numbers typed in German notation: "." groups thousands, "," is the decimal sign.
import { required } from './pipeline/basics';
import { property, serial } from './pipeline/decorators';
import { createPipeline } from './pipeline/pipeline';
import { serverCheck } from './pipeline/serverCheck';
import { texts } from './pipeline/texts';
import type { ValidationPipelineGenerator } from './pipeline/types';
import type { PipelineRequest } from './requests';

export interface ParsedNumber {
  /** Display text. */
  raw: string;
  submit?: number;
}

const TYPING_DECIMALS = 2;
const MAX_INTEGER_CHARACTERS = 10;

function allowsNegative(request?: PipelineRequest): boolean {
  return typeof request?.minimum !== 'number' || request.minimum < 0;
}

function germanNotation(number: number, minimumDecimals: number, maximumDecimals: number): string {
  return new Intl.NumberFormat('de-DE', {
    minimumFractionDigits: Math.min(minimumDecimals, maximumDecimals),
    maximumFractionDigits: maximumDecimals,
  }).format(number);
}

/** Reads typed text (or a number used as a starting value) with at most `decimals` decimals. */
export function numberParser(decimals: number = TYPING_DECIMALS, request?: PipelineRequest) {
  return (input: unknown): ParsedNumber => {
    let text = typeof input === 'number' ? String(input).replace('.', ',') : input == null ? '' : String(input);
    text = text.trim();
    // Some keyboards give "." as decimal sign; at the very end it cannot be a thousands separator.
    if (text.endsWith('.')) text = `${text.slice(0, -1)},`;
    text = text
      .replace(/[^\d,.-]/g, '')
      .replace(/\./g, '')
      .replace(/,/g, '.');
    if (text === '') return { raw: '', submit: undefined };

    const [integerPart, decimalPart] = text.split('.');
    const integer = integerPart.slice(0, MAX_INTEGER_CHARACTERS);
    const fraction = decimalPart?.slice(0, decimals);
    const number = Number(fraction === undefined ? integer : `${integer}.${fraction}`);
    const submit = Number.isFinite(number) ? number : undefined;

    if (submit === undefined) {
      return { raw: text === '-' && allowsNegative(request) ? '-' : '', submit };
    }
    let raw = germanNotation(submit, fraction?.length ?? 0, decimals);
    // A decimal sign typed without digits yet stays, so that typing can go on.
    if (fraction === '' && decimals > 0) raw += ',';
    return { raw, submit };
  };
}

export const number: ValidationPipelineGenerator = (request) => {
  const isInteger = !request.decimals;
  const { minimum, maximum } = request;
  const pipeline = createPipeline()
    .parse(numberParser(request.decimals ?? TYPING_DECIMALS, request))
    .format(property('raw'))
    .submit(property('submit'));
  return pipeline.validate(
    serial(
      property('raw', required),
      property('submit', (value: number | undefined) => {
        if (value === undefined) return texts().noValidNumber();
        if (typeof minimum === 'number' && value < minimum) return texts().numberTooSmall();
        if (typeof maximum === 'number' && value > maximum) return texts().numberTooBig();
        if (isInteger && !Number.isInteger(value)) return texts().onlyIntegersAllowed();
        return undefined;
      }),
      request.checkType && property('submit', serverCheck({ type: request.checkType })),
    ),
  );
};
