// One pipeline generator per request type, plus "generic" for inputs that need no checks.
import { address } from './address';
import { autocomplete } from './autocomplete';
import { choice, multiSelect } from './choice';
import { date } from './date';
import { chat, document } from './document';
import { form } from './form';
import { number } from './number';
import { createPipeline } from './pipeline/pipeline';
import type { PipelineContext, ValidationPipeline, ValidationPipelineGenerator } from './pipeline/types';
import type { PipelineRequest, PipelineTypes } from './requests';
import { text } from './text/textPipeline';
import { timespan } from './timespan';

/** Passes the input unchanged; always valid. */
export const generic: ValidationPipelineGenerator = () => createPipeline();

export const pipelineGenerators: Record<PipelineTypes, ValidationPipelineGenerator> = {
  text,
  number,
  date,
  timespan,
  address,
  autocomplete,
  multipleChoice: choice,
  yesNo: choice,
  batch: choice,
  action: choice,
  multiSelect,
  form,
  document,
  chat,
  generic,
};

export function getPipeline(request: PipelineRequest, context: PipelineContext = {}): ValidationPipeline {
  return pipelineGenerators[request.type](request, context);
}
