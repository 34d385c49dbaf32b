// A search answer: typing alone never makes it valid, only picking a suggestion does.
import { required } from './pipeline/basics';
import { property, serial } from './pipeline/decorators';
import { createPipeline } from './pipeline/pipeline';
import { serverCheck } from './pipeline/serverCheck';
import { texts } from './pipeline/texts';
import type { ValidationPipelineGenerator } from './pipeline/types';
import type { AutocompleteItem } from '../records';

export interface ParsedAutocomplete {
  raw: string;
  data?: AutocompleteItem;
}

function parseAutocomplete(input: string | AutocompleteItem | null | undefined): ParsedAutocomplete {
  if (input && typeof input === 'object') return { raw: input.valueText, data: input };
  return { raw: input ?? '', data: undefined };
}

export const autocomplete: ValidationPipelineGenerator = (request) =>
  createPipeline()
    .parse(parseAutocomplete)
    .format(property('raw'))
    .submit(property('data'))
    .validate(
      serial(
        property('raw', required),
        property('data', (data: AutocompleteItem | undefined) =>
          data ? undefined : texts().pleaseChooseOneOfTheSuggestions(),
        ),
        request.checkType && property('data', serverCheck({ type: request.checkType })),
      ),
    );
